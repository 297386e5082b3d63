/*
 * Prints the listing ledger, the calculator's cost sheet and statement, and the cost statement,
 * both straight from their report files and filled through their windows, and runs layoutFaults on
 * every prepared page. RenderingRecorder derives from ReportRecorder; the tests read the prints it
 * keeps in its reports list. init resets the global context and logs in a test dealer with a set
 * shop name and phone. cleanup deletes the global DM. The calculator and statement tests set the
 * dealer's govNo from their data row before opening the form, so each association number gets its
 * own print.
 */
#include "app/UMain.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "platform/AppConfig.h"
#include "records/UCostPrt.h"
#include "records/UMoveCalc.h"
#include "records/Windows.h"
#include "report/Report.h"
#include "support/MainWindowFixture.h"
#include "support/ReportRecorder.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"
#include "support/WindowKit.h"
#include "widgets/ComboBox.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// The printed forms of the listing ledger, the calculator and the cost statement, blank and filled:
// every object on the paper inside the margins, no two texts on top of each other, no rule through a
// text. With
// PELMORA_RENDER_DIR set every print is also written there as a PDF, to look at.
class TestOnCarDeJangForms : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void blankForms_data();
    void blankForms();
    void listOverSeveralPages();
    void calculatorPrints_data();
    void calculatorPrints();
    void statementPrint_data();
    void statementPrint();
};

namespace {

// Keeps each print, and writes it as a PDF when PELMORA_RENDER_DIR is set.
class RenderingRecorder : public ReportRecorder
{
public:
    // The tag joins the test function to its data tag cut at the first colon, with spaces turned
    // into underscores. "association 12: no inspection row" in statementPrint gives
    // "statementPrint-association_12".
    RenderingRecorder()
        : m_tag(QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char('-') +
                QString::fromUtf8(QTest::currentDataTag())
                    .section(QLatin1Char(':'), 0, 0)
                    .replace(QLatin1Char(' '), QLatin1Char('_')))
    {}
    bool handle(Action action, Report &report, const PreparedReport &prepared, QString *error) override
    {
        // The PDF is written only when the variable is set and non-empty. A failed export only
        // warns, and the base handler still runs either way, so its result decides the outcome.
        if (const QString dir = qEnvironmentVariable("PELMORA_RENDER_DIR"); !dir.isEmpty()) {
            QDir().mkpath(dir);
            QString why;
            if (!report.exportPdf(QStringLiteral("%1/%2-%3.pdf").arg(dir, m_tag, prepared.name), &why))
                qWarning("%s", qPrintable(why));
        }
        return ReportRecorder::handle(action, report, prepared, error);
    }

private:
    QString m_tag;
};

// What lies outside the printable area or on top of another text, one a line; empty when nothing.
QString layoutFaults(const PreparedReport &report)
{
    const QSizeF paper = report.page.size();
    const QMarginsF margins = report.page.margins();
    // The area between the margins, grown by 0.05 on every side, so an object lying exactly on a
    // margin edge is not counted as outside.
    const QRectF printable(margins.left() - 0.05, margins.top() - 0.05,
                           paper.width() - margins.left() - margins.right() + 0.1,
                           paper.height() - margins.top() - margins.bottom() + 0.1);
    QStringList faults;
    for (int p = 0; p < report.pages.size(); ++p) {
        const QList<ReportObject> &items = report.pages.at(p).items;
        for (int i = 0; i < items.size(); ++i) {
            const ReportObject &a = items.at(i);
            const QRectF box = a.geometry().normalized();
            // Both corners of the normalized box are tested, so a line with negative width or
            // height is judged by its real extent.
            if (!printable.contains(box.topLeft()) || !printable.contains(box.bottomRight()))
                faults << QStringLiteral("page %1: %2 outside the margins").arg(p + 1).arg(a.name());
            // Only flat (zero-height) lines are tested. A text from 10 to 20 is crossed by a rule
            // at 15, but not by one at 10.5, because the rule must lie more than 1 inside the
            // text's top and bottom. They must also overlap sideways by more than 0.2.
            if (a.kind() == ReportObjectKind::Line && box.height() == 0) {
                // A rule drawn through the middle of a filled text.
                for (const ReportObject &t : items) {
                    const QRectF r = t.geometry();
                    if (t.kind() == ReportObjectKind::Text && !t.text().trimmed().isEmpty() &&
                        box.top() > r.top() + 1 && box.top() < r.bottom() - 1 &&
                        std::min(box.right(), r.right()) - std::max(box.left(), r.left()) > 0.2)
                        faults << QStringLiteral("page %1: %2 through %3").arg(p + 1).arg(a.name(), t.name());
                }
            }
            // Each pair of non-empty texts is compared once, since j starts after i; blank texts
            // may overlap anything.
            if (a.kind() != ReportObjectKind::Text || a.text().trimmed().isEmpty())
                continue;
            for (int j = i + 1; j < items.size(); ++j) {
                const ReportObject &b = items.at(j);
                if (b.kind() != ReportObjectKind::Text || b.text().trimmed().isEmpty())
                    continue;
                const QRectF both = a.geometry().intersected(b.geometry());
                // Overlap must exceed 0.2 in both directions, so texts that merely touch along an
                // edge pass.
                if (both.width() > 0.2 && both.height() > 0.2)
                    faults << QStringLiteral("page %1: %2 on %3").arg(p + 1).arg(a.name(), b.name());
            }
        }
    }
    // Callers treat an empty result as a clean layout.
    return faults.join(QLatin1Char('\n'));
}

// The list's fields as the longest usual values.
std::optional<QString> sample(const QString &name, int row)
{
    // Built once, on first call.
    static const QHash<QString, QString> values = {
        {QStringLiteral("Area"), QStringLiteral("영등포구")},
        {QStringLiteral("CarName"), QStringLiteral("더 뉴 그랜저 IG")},
        {QStringLiteral("AutoGbn"), QStringLiteral("오토")},
        {QStringLiteral("FirstDay"), QStringLiteral("2021-04-05")},
        {QStringLiteral("DemoAmt"), QStringLiteral("12,345")},
        {QStringLiteral("Km"), QStringLiteral("123,456")},
        {QStringLiteral("Color"), QStringLiteral("진주색")},
        {QStringLiteral("ShopName"), QStringLiteral("한빛모터스 영등포점")},
        {QStringLiteral("Tel"), QStringLiteral("02-1234-5678")},
        {QStringLiteral("EmpMobileNum"), QStringLiteral("010-1234-5678")},
        {QStringLiteral("SagoMemo"), QStringLiteral("무사고")},
        {QStringLiteral("ModelGrade"), QStringLiteral("그랜저 IG 3.0 가솔린 익스클루시브")},
        {QStringLiteral("CarDetailOption"),
         QStringLiteral("썬루프,후방카메라,내비게이션,열선시트,통풍시트,스마트키")}};
    if (!values.contains(name))
        return std::nullopt;
    return row % 2 ? values.value(name).left(4) : values.value(name);
}

} // namespace

void TestOnCarDeJangForms::initTestCase()
{
    QString why;
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
}

void TestOnCarDeJangForms::init()
{
    // The dealer's shop name and phone are set before the login with shop ZF01; a failed login
    // fails the test in init.
    ResetContext();
    TestDealer::dealer().shopName = QStringLiteral("시험모터스");
    TestDealer::dealer().shopShortName = QStringLiteral("시험모터스");
    TestDealer::dealer().tel = QStringLiteral("02-777-0001");
    QVERIFY(TestDealer::login({.shop = QStringLiteral("ZF01")}));
}

void TestOnCarDeJangForms::cleanup()
{
    // The global DM is deleted and set to null after each test function.
    delete DM;
    DM = nullptr;
}

void TestOnCarDeJangForms::blankForms_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("listing list") << QStringLiteral(":/reports/UOnCarDeJang/RepList.xml");
    QTest::newRow("cost sheet") << QStringLiteral(":/reports/UMoveCalc/RepPrt.xml");
    QTest::newRow("calculator statement") << QStringLiteral(":/reports/UMoveCalc/RepCalcPrt.xml");
    QTest::newRow("cost statement") << QStringLiteral(":/reports/UCostPrt/RepCalcPrt.xml");
}

// Prints each form with no values, so only its fixed objects and empty fields are laid out. A load
// error stops before preview, and a blank form must still give at least one page.
void TestOnCarDeJangForms::blankForms()
{
    QFETCH(QString, path);
    RenderingRecorder recorder;
    Report report(path);
    QVERIFY2(!report.hasErrors(), qPrintable(report.errorString()));
    QString error;
    QVERIFY2(report.preview(nullptr, &error), qPrintable(error));
    QVERIFY(!OnlyReport(recorder.reports).pages.isEmpty());
    const QString faults = layoutFaults(OnlyReport(recorder.reports));
    QVERIFY2(faults.isEmpty(), qPrintable(faults));
}

void TestOnCarDeJangForms::listOverSeveralPages()
{
    RenderingRecorder recorder;
    Report report(QStringLiteral(":/reports/UOnCarDeJang/RepList.xml"));
    // The heading texts get long values, to test their room on the page.
    report.object(QStringLiteral("ShopName")).setText(QStringLiteral("시험모터스(강서구)"));
    report.object(QStringLiteral("Total")).setText(QStringLiteral("총 조회매물댓수 : 500"));
    report.object(QStringLiteral("PrintDate")).setText(QStringLiteral("인쇄:2026-05-06 14:05:09"));
    // 60 rows from sample, which the asserts below require to spread over at least two pages.
    report.setRowCount(60);
    report.setValueCallback(sample);
    QString error;
    QVERIFY2(report.preview(nullptr, &error), qPrintable(error));
    const PreparedReport &list = OnlyReport(recorder.reports);
    QVERIFY(list.pages.size() >= 2);
    // BArea prints once per row, so there must be exactly 60 of them.
    QCOMPARE(PrintedTexts(list, QStringLiteral("BArea")).size(), 60);
    // Every page repeats the heads and the print time.
    QCOMPARE(PrintedTexts(list, QStringLiteral("HCarName")).size(), list.pages.size());
    QCOMPARE(PrintedTexts(list, QStringLiteral("PrintDate")).size(), list.pages.size());
    const QString faults = layoutFaults(list);
    QVERIFY2(faults.isEmpty(), qPrintable(faults));
}

void TestOnCarDeJangForms::calculatorPrints_data()
{
    QTest::addColumn<QString>("gov");
    QTest::newRow("association 80") << QStringLiteral("80");
    QTest::newRow("association 10: inspection cost") << QStringLiteral("10");
}

void TestOnCarDeJangForms::calculatorPrints()
{
    QFETCH(QString, gov);
    TestDealer::dealer().govNo = gov;
    RenderingRecorder recorder;
    registerRecordsWindows();
    MainWindowFixture main;
    main.showBeforeLogin();
    // The records windows are registered and the main window shown before the command opens the
    // calculator.
    TFrmMoveCalc *calc = main.openByCommand<TFrmMoveCalc>("N11");
    QVERIFY(calc);
    // The amounts as a car chosen from the list shows them (the calculation asks for a car first).
    auto *detail = calc->findChild<QWidget *>(QStringLiteral("PDetail"));
    QVERIFY(detail);
    detail->show();
    // A missing edit fails the test with the field's name.
    const auto put = [calc](const char *name, const char *text) {
        auto *edit = calc->findChild<QLineEdit *>(QLatin1String(name));
        QVERIFY2(edit, name);
        edit->setText(QString::fromUtf8(text));
    };
    put("CarName", "현대 그랜저 IG 3.0 가솔린 익스클루시브 스페셜");
    put("CustName", "홍길동");
    const struct
    {
        const char *name, *amount;
    } amounts[] = {{"NewPrice1", "45,670,000"}, {"CarPrice1", "23,456,000"}, {"TakeAmt1", "1,641,920"},
                   {"NoAmt1", "20,000"},        {"InjiAmt1", "3,000"},       {"RegiCommi1", "30,000"},
                   {"ManageAmt1", "350,000"},   {"BuyCommi1", "220,000"},    {"EtcAmt1", "7,000"},
                   {"GongcheAmt1", "517,750"},  {"CarCheckAmt1", "40,000"},  {"SumAmt", "2,829,670"}};
    for (const auto &a : amounts)
        put(a.name, a.amount);
    auto *year = calc->findChild<ComboBox *>(QStringLiteral("sYYMM"));
    year->setCurrentIndex(year->findText(QStringLiteral("2021")));
    // Each button prints one report, so exactly two must be recorded.
    QVERIFY(click(calc, "BtnPrint"));
    QVERIFY(click(calc, "BtnCalcPrt"));
    QCOMPARE(recorder.reports.size(), 2);
    for (const PreparedReport &r : recorder.reports) {
        const QString faults = layoutFaults(r);
        // The report's name heads the message, to tell which of the two prints failed.
        QVERIFY2(faults.isEmpty(), qPrintable(r.name + QLatin1Char('\n') + faults));
    }
}

void TestOnCarDeJangForms::statementPrint_data()
{
    QTest::addColumn<QString>("gov");
    QTest::newRow("association 12: no inspection row") << QStringLiteral("12");
    QTest::newRow("association 10") << QStringLiteral("10");
    QTest::newRow("association 11: its captions") << QStringLiteral("11");
}

void TestOnCarDeJangForms::statementPrint()
{
    QFETCH(QString, gov);
    TestDealer::dealer().govNo = gov;
    RenderingRecorder recorder;
    // Unlike the calculator, the statement editor is built directly from the dealer, without the
    // main window.
    TFrmCalcMake editor(TestDealer::dealer());
    const struct
    {
        const char *name, *text;
    } fields[] = {{"CustName", "홍길동"},     {"CarName", "현대 그랜저 IG 3.0 가솔린 익스클루시브"},
                  {"sYYMM", "2021"},          {"CarNo", "12가3456"},
                  {"EmpName", "김사원"},      {"CarPrice1", "23,456,000"},
                  {"TakeAmt1", "1,641,920"},  {"GongcheAmt1", "517,750"},
                  {"RegiCommi1", "53,000"},   {"ManageAmt1", "350,000"},
                  {"BuyCommi1", "220,000"},   {"EtcAmt1", "27,000"},
                  {"CarCheckAmt1", "40,000"}, {"InAmt", "3,000,000"}};
    for (const auto &f : fields) {
        auto *edit = editor.findChild<QLineEdit *>(QLatin1String(f.name));
        QVERIFY2(edit, f.name);
        edit->setText(QString::fromUtf8(f.text));
    }
    // Calls the price field's exit handler, as leaving that field would, before the print click.
    editor.CarPrice1Exit();
    editor.BtnPrintClick();
    QCOMPARE(recorder.reports.size(), 1);
    const QString faults = layoutFaults(OnlyReport(recorder.reports));
    QVERIFY2(faults.isEmpty(), qPrintable(faults));
    // The outer frame and the column lines reach the bottom of the last row.
    const PreparedPage &page = OnlyReport(recorder.reports).pages.first();
    // lastRow is the lowest bottom among the final rows present on the page. Rows not found are
    // skipped, as with the inspection row for association 12.
    double lastRow = 0;
    for (const char *name : {"SumAmt", "InAmt", "BalanceAmt", "CarCheckAmt1"}) {
        if (const ReportObject *row = page.find(QLatin1String(name)))
            lastRow = std::max(lastRow, row->geometry().bottom());
    }
    // Each frame and column line must exist and reach lastRow, allowing 0.1 short.
    for (const char *name : {"LineL", "LineRt", "Line10", "Line11"}) {
        const ReportObject *line = page.find(QLatin1String(name));
        QVERIFY2(line, name);
        QVERIFY2(line->geometry().normalized().bottom() >= lastRow - 0.1, name);
    }
}

QTEST_MAIN(TestOnCarDeJangForms)
#include "tst_oncardejangforms.moc"
