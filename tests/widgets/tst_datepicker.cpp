/*
 * Checks how a DatePicker named "DP" plus a name finds the edit with that name, and what it writes
 * there: the form of the text, when a write happens, and that no matching edit means no write.
 * ClockPin fixes today's date, so the starting day and the fallback day are known. Each test
 * builds a parent form, sets object names, and then either calls the picker's methods or emits its
 * calendar's clicked signal. The last test runs the other way: the picker follows what is typed
 * into its edit without emitting dateChanged or writing back.
 */
#include "lib/FormRoutines.h"
#include "support/ClockPin.h"
#include "widgets/DatePicker.h"
#include "widgets/Edit.h"
#include "widgets/MaskEdit.h"

#include <QCalendarWidget>
#include <QGroupBox>
#include <QSignalSpy>
#include <QTest>

// A picker "DP" + X and its edit X.
class TestDatePicker : public QObject
{
    Q_OBJECT

private slots:
    void pairedName_data();
    void pairedName();
    void writesTheDayIntoTheEdit();
    void nearestEditWins();
    void calendarPickIsReported();
    void pairedWrites_data();
    void pairedWrites();
    void calendarBuiltWhenOpened();
    void noEditNoHarm();
    void showsTheEditsDay_data();
    void showsTheEditsDay();
};

void TestDatePicker::pairedName_data()
{
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QString>("edit");
    QTest::newRow("prefix") << QStringLiteral("DPStartDay") << QStringLiteral("StartDay");
    QTest::newRow("with a number") << QStringLiteral("DPInDay1") << QStringLiteral("InDay1");
    // Every upper-case "DP" is removed, not only the prefix: DPCheckDPDay gives CheckDay.
    QTest::newRow("every DP") << QStringLiteral("DPCheckDPDay") << QStringLiteral("CheckDay");
    // Only upper-case DP counts; a lower-case prefix gives an empty paired name.
    QTest::newRow("lower case dp stays") << QStringLiteral("dpSaleDay") << QString();
    QTest::newRow("no DP") << QStringLiteral("SaleDay") << QString();
}

void TestDatePicker::pairedName()
{
    QFETCH(QString, picker);
    QFETCH(QString, edit);
    DatePicker p;
    p.setObjectName(picker);
    QCOMPARE(p.pairedName(), edit);
}

void TestDatePicker::writesTheDayIntoTheEdit()
{
    QWidget form;
    auto *edit = new MaskEdit(&form);
    edit->setObjectName(QStringLiteral("StartDay"));
    edit->setEditMask(QStringLiteral("####-##-##;0;_"));
    // With the clock pinned to 2031-03-04, a new picker starts on that day, as the next check
    // shows.
    const ClockPin pin(QDate(2031, 3, 4));
    auto *picker = new DatePicker(&form);
    picker->setObjectName(QStringLiteral("DPStartDay"));
    QCOMPARE(picker->date(), QDate(2031, 3, 4));

    picker->setDate(QDate(2024, 1, 15));
    // The pair is found even though the edit was created before the picker.
    QCOMPARE(picker->pairedEdit(), edit);
    picker->writeToPairedEdit();
    // The ;0 mask shows dashes but saves digits only, and GetControlValue returns the saved form.
    QCOMPARE(edit->displayText(), QStringLiteral("2024-01-15"));
    QCOMPARE(edit->savedText(), QStringLiteral("20240115"));
    QCOMPARE(GetControlValue(edit), QStringLiteral("20240115"));
}

void TestDatePicker::nearestEditWins()
{
    QWidget form;
    auto *far = new Edit(&form);
    far->setObjectName(QStringLiteral("SaleDay"));
    auto *box = new QGroupBox(&form);
    auto *near = new Edit(box);
    // The lower-case name still pairs, since case is ignored. It sits in the same group box as the
    // picker and wins over the form-level "SaleDay".
    near->setObjectName(QStringLiteral("saleday"));
    auto *picker = new DatePicker(box);
    picker->setObjectName(QStringLiteral("DPSaleDay"));
    picker->setDate(QDate(2023, 12, 31));
    picker->writeToPairedEdit();
    // A plain Edit with no mask receives the day as yyyyMMdd digits.
    QCOMPARE(near->text(), QStringLiteral("20231231"));
    QCOMPARE(far->text(), QString());
}

void TestDatePicker::calendarPickIsReported()
{
    QWidget form;
    auto *edit = new MaskEdit(&form);
    edit->setObjectName(QStringLiteral("OwnMoveDay"));
    auto *picker = new DatePicker(&form);
    picker->setObjectName(QStringLiteral("DPOwnMoveDay"));
    QSignalSpy selected(picker, &DatePicker::dateSelected);

    picker->setDate(QDate(2024, 2, 1)); // set by the program: not a pick
    QCOMPARE(selected.count(), 0);
    // By default the picker writes only on a pick, so a day set by the program leaves the edit
    // empty.
    QCOMPARE(edit->text(), QString());

    // Emitting the calendar's clicked is handled as a pick: dateSelected carries the day, the
    // picker takes it, and the edit receives it.
    emit picker->calendarWidget()->clicked(QDate(2024, 2, 29));
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).toDate(), QDate(2024, 2, 29));
    QCOMPARE(picker->date(), QDate(2024, 2, 29));
    QCOMPARE(edit->text(), QStringLiteral("20240229"));
}

// When the picker writes into its edit by itself: a day set by the program, then one picked in the
// calendar.
void TestDatePicker::pairedWrites_data()
{
    QTest::addColumn<int>("writes");
    QTest::addColumn<QString>("afterSet");
    QTest::addColumn<QString>("afterPick");
    // -1 keeps the default mode, which writes only on a pick.
    QTest::newRow("on select (default)") << -1 << QString() << QStringLiteral("20240229");
    // WriteOnChange also writes a day set by the program; the later pick is still written because
    // it changes the date.
    QTest::newRow("on change") << int(DatePicker::WriteOnChange) << QStringLiteral("20240201")
                               << QStringLiteral("20240229");
    QTest::newRow("both") << int(DatePicker::WriteOnSelect | DatePicker::WriteOnChange)
                          << QStringLiteral("20240201") << QStringLiteral("20240229");
    // 0 turns off both kinds of write, so the edit stays empty.
    QTest::newRow("never") << 0 << QString() << QString();
}

void TestDatePicker::pairedWrites()
{
    QFETCH(int, writes);
    QWidget form;
    auto *edit = new MaskEdit(&form);
    edit->setObjectName(QStringLiteral("ConDay"));
    auto *picker = new DatePicker(&form);
    picker->setObjectName(QStringLiteral("DPConDay"));
    if (writes >= 0)
        picker->setPairedWrites(DatePicker::PairedWrites(writes));
    picker->setDate(QDate(2024, 2, 1));
    // QTEST compares the value against the data column of the same name.
    QTEST(edit->text(), "afterSet");
    emit picker->calendarWidget()->clicked(QDate(2024, 2, 29));
    QTEST(edit->text(), "afterPick");
}

// No calendar until the pop-up opens; a day picked in the pop-up opened by a click is reported.
void TestDatePicker::calendarBuiltWhenOpened()
{
    QWidget form;
    auto *picker = new DatePicker(&form);
    picker->resize(120, 24);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // No calendar child exists until the pop-up opens.
    QCOMPARE(picker->findChild<QCalendarWidget *>(), nullptr);
    QSignalSpy selected(picker, &DatePicker::dateSelected);

    // The click lands 6 px in from the right end, on the drop-down button, vertically centred.
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 6, picker->height() / 2));
    auto *calendar = picker->findChild<QCalendarWidget *>();
    QVERIFY(calendar);
    // QTRY_VERIFY polls, because the pop-up may become visible only after the click returns.
    QTRY_VERIFY(calendar->isVisible());
    emit calendar->clicked(QDate(2025, 7, 9));
    QCOMPARE(selected.count(), 1);
    QCOMPARE(picker->date(), QDate(2025, 7, 9));
}

void TestDatePicker::noEditNoHarm()
{
    QWidget form;
    auto *other = new Edit(&form);
    other->setObjectName(QStringLiteral("SaleDay"));
    auto *picker = new DatePicker(&form);
    picker->setObjectName(QStringLiteral("DPCarCheckDay"));
    // No edit is named CarCheckDay, so there is no pair; writing then leaves the unrelated SaleDay
    // edit untouched.
    QCOMPARE(picker->pairedEdit(), nullptr);
    picker->writeToPairedEdit();
    QCOMPARE(other->text(), QString());
}

void TestDatePicker::showsTheEditsDay_data()
{
    QTest::addColumn<QString>("before"); // in the edit before the picker is shown
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("shown");
    QTest::newRow("typed day") << QString() << QStringLiteral("20250102") << QDate(2025, 1, 2);
    // Six digits leave the day incomplete, so the picker keeps the pinned day of 2031-03-04.
    QTest::newRow("partial day") << QString() << QStringLiteral("202501") << QDate(2031, 3, 4);
    // February 30 is not a date, so the picker again keeps the pinned day.
    QTest::newRow("no such day") << QString() << QStringLiteral("20250230") << QDate(2031, 3, 4);
    // The edit already holds a day at show time and nothing is typed; the picker takes that day
    // when shown.
    QTest::newRow("day held at the show") << QStringLiteral("20240115") << QString() << QDate(2024, 1, 15);
}

void TestDatePicker::showsTheEditsDay()
{
    QFETCH(QString, before);
    QFETCH(QString, typed);
    const ClockPin pin(QDate(2031, 3, 4));
    QWidget form;
    auto *edit = new MaskEdit(&form);
    edit->setObjectName(QStringLiteral("StartDay"));
    edit->setEditMask(QStringLiteral("####-##-##;0;_"));
    edit->setText(before);
    auto *picker = new DatePicker(&form);
    picker->setObjectName(QStringLiteral("DPStartDay"));
    picker->setPairedWrites(DatePicker::WriteOnChange);
    // The picker's date moves to the edit's day while this spy stays at zero, so the picker
    // follows the edit without emitting dateChanged.
    QSignalSpy changed(picker, &QDateEdit::dateChanged);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    edit->setFocus();
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, typed);
    QTEST(picker->date(), "shown");
    // Following the edit is no change of the picker's: nothing is written back.
    QCOMPARE(changed.count(), 0);
    // QLineEdit::setText clears the modified flag, so a flag still set after typing shows the
    // picker never wrote text back.
    QCOMPARE(edit->isModified(), !typed.isEmpty());
}

QTEST_MAIN(TestDatePicker)
#include "tst_datepicker.moc"
