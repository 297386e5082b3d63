/*
 * Checks the text and number rules that fill the printed documents, one data row per case, without
 * a database. initTestCase sets the cipher settings first, because the resident-number rows are
 * built with EncryptText and read back with JuminText. The texts test sends each row by its rule
 * column to one formatter. The other tests compare birth dates, the amount without VAT, and the
 * good number the record queries receive.
 */
#include "documents/DocumentRecord.h"
#include "documents/DocumentRules.h"
#include "platform/AppConfig.h"
#include "platform/Cipher.h"

#include <QTest>

// The fill rules of the printed documents, case by case.
class TestDocumentRules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void texts_data();
    void texts();
    void residentNumbers_data();
    void residentNumbers();
    void birthDates_data();
    void birthDates();
    void withoutVat_data();
    void withoutVat();
    void presentationNumber_data();
    void presentationNumber();
};

void TestDocumentRules::initTestCase()
{
    // These settings must be in place before any _data function runs, because residentNumbers_data
    // encrypts its values while building the rows.
    AppConfig::setValue(QStringLiteral("cipher"), QStringLiteral("key"), QStringLiteral("Zemvo&!"));
    AppConfig::setValue(QStringLiteral("cipher"), QStringLiteral("prefix"), QStringLiteral("Tq"));
    AppConfig::setValue(QStringLiteral("cipher"), QStringLiteral("suffix"), QStringLiteral("z"));
}

void TestDocumentRules::texts_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");
    // DefaultText swaps every [ for the full-width U+FF3B and leaves ] alone, so [[B] becomes two
    // full-width brackets followed by B].
    QTest::newRow("brackets") << "default"
                              << "특약 [A] [[B]"
                              << "특약 ［A] ［［B]";
    QTest::newRow("plain") << "default"
                           << "홍길동"
                           << "홍길동";
    // AmountText trims blanks, adds thousands separators, keeps a minus sign and rounds a fraction
    // to the nearest whole, 1599.6 giving 1,600. Empty or non-numeric text prints as 0.
    QTest::newRow("amount") << "amount"
                            << "15000000"
                            << "15,000,000";
    QTest::newRow("amount blank-padded") << "amount"
                                         << " 1100000 "
                                         << "1,100,000";
    QTest::newRow("amount not a number") << "amount"
                                         << "12만원"
                                         << "0";
    QTest::newRow("amount empty") << "amount"
                                  << ""
                                  << "0";
    QTest::newRow("amount negative") << "amount"
                                     << "-2500"
                                     << "-2,500";
    QTest::newRow("amount decimal") << "amount"
                                    << "1599.6"
                                    << "1,600";
    // TodayText always prints all three parts with their units, and a short value leaves the day
    // empty between the blanks.
    QTest::newRow("today") << "today"
                           << "20260305"
                           << "2026 년 03 월 05 일";
    QTest::newRow("today short") << "today"
                                 << "202603"
                                 << "2026 년 03 월  일";
    // The dots and long rows both use DateText, which puts each separator right after its part.
    // 20260305 with ., . and nothing gives 2026.03.05, while the unit separators give 2026 년03 월05
    // 일, with no blank before the month or the day.
    QTest::newRow("dots") << "dots"
                          << "20260305"
                          << "2026.03.05";
    QTest::newRow("dots short") << "dots"
                                << "2026"
                                << "2026..";
    QTest::newRow("dots empty") << "dots"
                                << ""
                                << "..";
    QTest::newRow("long date") << "long"
                               << "20260305"
                               << "2026 년03 월05 일";
    // PlainDateText writes dashes for an eight-digit day and gives empty for empty. Anything else
    // falls back to the default text, so a bracket is still swapped.
    QTest::newRow("plain date") << "plain"
                                << "20261216"
                                << "2026-12-16";
    QTest::newRow("plain date empty") << "plain"
                                      << ""
                                      << "";
    QTest::newRow("plain date not a day") << "plain"
                                          << "2026[12]"
                                          << "2026［12]";
    // PlainPeriodText converts each side of the tilde on its own and keeps a missing side as it
    // is.
    QTest::newRow("period") << "period"
                            << "20250301 ~ 20270228"
                            << "2025-03-01 ~ 2027-02-28";
    QTest::newRow("period without its end") << "period"
                                            << "20250301 ~ "
                                            << "2025-03-01 ~ ";
    QTest::newRow("period empty") << "period"
                                  << " ~ "
                                  << " ~ ";
}

void TestDocumentRules::texts()
{
    QFETCH(QString, rule);
    QFETCH(QString, value);
    QFETCH(QString, text);
    // Any rule not matched above, here only long, goes to the unit-separated DateText.
    if (rule == QLatin1String("default"))
        QCOMPARE(DefaultText(value), text);
    else if (rule == QLatin1String("amount"))
        QCOMPARE(AmountText(value), text);
    else if (rule == QLatin1String("today"))
        QCOMPARE(TodayText(value), text);
    else if (rule == QLatin1String("plain"))
        QCOMPARE(PlainDateText(value), text);
    else if (rule == QLatin1String("period"))
        QCOMPARE(PlainPeriodText(value), text);
    else if (rule == QLatin1String("dots"))
        QCOMPARE(DateText(value, QStringLiteral("."), QStringLiteral("."), QString()), text);
    else
        QCOMPARE(DateText(value, QStringLiteral(" 년"), QStringLiteral(" 월"), QStringLiteral(" 일")), text);
}

// JuminText trims blanks around the stored text before decrypting and swaps a bracket in the
// result. Empty or blank input gives empty.
void TestDocumentRules::residentNumbers_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("text");
    QTest::newRow("resident number") << EncryptText(QStringLiteral("850315-1234567")) << "850315-1234567";
    QTest::newRow("blanks around") << QStringLiteral("  ") + EncryptText(QStringLiteral("850315-1234567")) +
                                          QStringLiteral(" ")
                                   << "850315-1234567";
    QTest::newRow("bracket in the number") << EncryptText(QStringLiteral("[850315")) << "［850315";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("blank") << "   "
                           << "";
}

void TestDocumentRules::residentNumbers()
{
    QFETCH(QString, stored);
    QFETCH(QString, text);
    QCOMPARE(JuminText(stored), text);
}

// ApplicantBirthDate takes year, month and day from the first six characters and the century from
// the character after the hyphen. 1, 2, 5 and 6 give 19, while 3, 9 and 0, like a 4 or a missing
// digit below, give 20. It prints the units with blanks and a trailing blank, while
// CustomerBirthDate prints them with no blanks.
void TestDocumentRules::birthDates_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("applicant"); // transfer application
    QTest::addColumn<QString>("customer");  // birth-date rule by customer kind
    QTest::newRow("1") << "850315-1234567"
                       << "개인"
                       << "1985 년 03 월 15 일 "
                       << "1985년03월15일";
    QTest::newRow("2") << "850315-2234567"
                       << "개인"
                       << "1985 년 03 월 15 일 "
                       << "1985년03월15일";
    QTest::newRow("3") << "050315-3234567"
                       << "개인"
                       << "2005 년 03 월 15 일 "
                       << "2005년03월15일";
    QTest::newRow("5") << "850315-5234567"
                       << ""
                       << "1985 년 03 월 15 일 "
                       << "1985년03월15일";
    QTest::newRow("6") << "850315-6234567"
                       << ""
                       << "1985 년 03 월 15 일 "
                       << "1985년03월15일";
    QTest::newRow("9") << "850315-9234567"
                       << ""
                       << "2085 년 03 월 15 일 "
                       << "2085년03월15일";
    QTest::newRow("0") << "850315-0234567"
                       << ""
                       << "2085 년 03 월 15 일 "
                       << "2085년03월15일";
    // For kind 법인, CustomerBirthDate returns the number unchanged, while the applicant date is
    // still derived from it.
    QTest::newRow("법인") << "110111-1234567"
                          << "법인"
                          << "1911 년 01 월 11 일 "
                          << "110111-1234567";
    // The business number is cut at fixed positions: 10 as the year with century 20, 1- as the
    // month and 23 as the day. The customer text keeps the number as given.
    QTest::newRow("business number") << "101-23-45678"
                                     << " 개인 "
                                     << "2010 년 1- 월 23 일 "
                                     << "101-23-45678";
    // Short or empty input leaves the missing parts empty but keeps every unit.
    QTest::newRow("short") << "8503"
                           << "개인"
                           << "2085 년 03 월  일 "
                           << "2085년03월일";
    QTest::newRow("empty") << ""
                           << "개인"
                           << "20 년  월  일 "
                           << "20년월일";
}

void TestDocumentRules::birthDates()
{
    QFETCH(QString, number);
    QFETCH(QString, kind);
    QFETCH(QString, applicant);
    QFETCH(QString, customer);
    QCOMPARE(ApplicantBirthDate(number), applicant);
    QCOMPARE(CustomerBirthDate(number, kind), customer);
}

// WithoutVat divides by 1.1 and rounds to the nearest whole. 15,000,000 gives 13,636,363.6 and so
// 13,636,364, 5 gives 4.55 and so 5, and 1 gives 0.91 and so 1. A negative amount mirrors the
// positive one, and the large row checks an amount past the 32-bit range.
void TestDocumentRules::withoutVat_data()
{
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<qint64>("without");
    QTest::newRow("1,100,000") << qint64(1100000) << qint64(1000000);
    QTest::newRow("2,200,000") << qint64(2200000) << qint64(2000000);
    QTest::newRow("15,000,000") << qint64(15000000) << qint64(13636364);
    QTest::newRow("3,000,000 down") << qint64(3000000) << qint64(2727273);
    QTest::newRow("1 rounds to 1") << qint64(1) << qint64(1);
    QTest::newRow("5 rounds up") << qint64(5) << qint64(5);
    QTest::newRow("0") << qint64(0) << qint64(0);
    QTest::newRow("negative") << qint64(-1100000) << qint64(-1000000);
    QTest::newRow("large") << qint64(99999999999) << qint64(90909090908);
}

void TestDocumentRules::withoutVat()
{
    QFETCH(qint64, amount);
    QFETCH(qint64, without);
    QCOMPARE(WithoutVat(amount), without);
}

// RecordGoodNo takes the old number only when the choice is shown and item 0 is picked.
// SecondRecordGoodNo does the same, and also takes the old number for a car with no sale day, so
// an unsold car of the sale item still gets OLD.
void TestDocumentRules::presentationNumber_data()
{
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("saleDay");
    QTest::addColumn<QString>("first");  // the record query's
    QTest::addColumn<QString>("second"); // the presentation forms'
    QTest::newRow("no purchase record") << false << 1 << "20260301"
                                        << "GOOD"
                                        << "GOOD";
    QTest::newRow("purchase item") << true << 0 << "20260301"
                                   << "OLD"
                                   << "OLD";
    QTest::newRow("sale item") << true << 1 << "20260301"
                               << "GOOD"
                               << "GOOD";
    QTest::newRow("sale item, not sold") << true << 1 << ""
                                         << "GOOD"
                                         << "OLD";
    QTest::newRow("hidden, not sold") << false << 0 << ""
                                      << "GOOD"
                                      << "OLD";
}

void TestDocumentRules::presentationNumber()
{
    QFETCH(bool, shown);
    QFETCH(int, item);
    QFETCH(QString, saleDay);
    QFETCH(QString, first);
    QFETCH(QString, second);
    // The fixed GOOD and OLD numbers make each result show which branch was taken.
    QCOMPARE(RecordGoodNo(shown, item, QStringLiteral("GOOD"), QStringLiteral("OLD")), first);
    QCOMPARE(SecondRecordGoodNo(shown, item, saleDay, QStringLiteral("GOOD"), QStringLiteral("OLD")), second);
    // Without a purchase record the forms read the window's number.
    QCOMPARE(SecondRecordGoodNo(shown, item, saleDay, QStringLiteral("GOOD"), QString()),
             shown && item == 0 ? QString() : QStringLiteral("GOOD"));
}

QTEST_MAIN(TestDocumentRules)
#include "tst_documentrules.moc"
