/*
 * Drives the car tax-base form TFrmCarTaxPrice and its two modal entry points, ChooseCarTaxPrice
 * and ShowCarTaxPrice, against fixture rows written into the central price and rate tables. Most
 * tests pin the clock to 2026 so vehicle ages are fixed. initTestCase writes the rows and creates
 * the global DM. init resets the context and logs a test dealer in before every test, and
 * cleanupTestCase deletes DM and drops the row holder. Tests read the form's controls by object
 * name through the helpers below.
 */
#include "data/Context.h"
#include "data/UDM.h"
#include "platform/AppConfig.h"
#include "records/CarTax.h"
#include "records/UCarTaxPrice.h"
#include "support/ClockPin.h"
#include "support/MessageScript.h"
#include "support/ModalHelper.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"
#include "support/WindowKit.h"
#include "widgets/StringGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The tax-base lookup through its widgets, on fixture rows of the central price and rate tables.
class TestCarTaxPrice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void search_data();
    void search();
    void singleHitIsChosenWithTheCallersYear();
    void useAndKindRecompute();
    void emptyYearIsAskedFor();
    void newPriceOnEnter_data();
    void newPriceOnEnter();
    void applyReturnsTheShownTaxBase_data();
    void applyReturnsTheShownTaxBase();
    void viewOnlyClosesOnlyWithExit();
    void databaseErrorIsShown();

private:
    // Admin connection to the central database QUORVEN; in this class it only feeds m_rows, which
    // writes the fixture rows.
    std::unique_ptr<SqlConnection> m_central;
    // Holds the inserted fixture rows; it is reset in cleanupTestCase only after DM has been
    // deleted.
    std::unique_ptr<TestDb::Rows> m_rows;
};

namespace {

// Reads an edit's text or a combo's current text by object name; when neither exists it warns and
// returns "<missing>", so the caller's QCOMPARE fails with a readable value instead of
// dereferencing null.
QString text(QWidget *w, const char *name)
{
    if (auto *edit = w->findChild<QLineEdit *>(QLatin1String(name)))
        return edit->text();
    if (auto *combo = w->findChild<QComboBox *>(QLatin1String(name)))
        return combo->currentText();
    qWarning("no control %s", name);
    return QStringLiteral("<missing>");
}

// Starts at row 1 and skips rows with an empty price cell, so the blank row the grid keeps when
// nothing matches yields an empty list.
QStringList gridTypes(TFrmCarTaxPrice &w)
{
    auto *grid = w.findChild<StringGrid *>(QStringLiteral("SGGrid"));
    QStringList types;
    for (int row = 1; row < grid->rowCount(); ++row) {
        if (!grid->cells(CarTax::ColCarPrice, row).isEmpty())
            types << grid->cells(CarTax::ColCarType, row);
    }
    return types;
}

bool detailShown(QWidget *w)
{
    // isVisibleTo judges the panel relative to the form, so it answers even for a form never
    // shown, as in emptyYearIsAskedFor.
    return w->findChild<QWidget *>(QStringLiteral("PDetail"))->isVisibleTo(w);
}

} // namespace

void TestCarTaxPrice::initTestCase()
{
    QString why;
    // Without a test database every test in the class is skipped rather than failed.
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
    m_central = TestDb::admin(QStringLiteral("QUORVEN"));
    m_rows = std::make_unique<TestDb::Rows>(*m_central);
    struct Car
    {
        int price;
        const char *kind, *type, *name, *model, *country;
    };
    // Ordered by name, the exact type "ZT9-A" would come last.
    const Car cars[] = {
        {23456, "승용", "ZT9-A", "하 ZT", "ZT모델 하", "국산"},
        {23456, "승용", "ZT9-AX", "가 ZT", "ZT모델 가", "국산"},
        {18000, "승용", "QZT9-A", "나 ZT", "ZT 모델 나", "국산"},
        {10000, "승용", "ZT8", "수입 ZT", "ZT수입", "외산"},
    };
    // Prices are stored in thousands: 23456 appears on the form as a new-car price of 23,456,000.
    // Every row gets TaxCode ZT, the CodeNo of the rate rows.
    for (const Car &c : cars)
        m_rows->insertRow(QStringLiteral("TBL_Car_Tax"),
                          {{QStringLiteral("CarPrice"), c.price},
                           {QStringLiteral("Kind"), QString::fromUtf8(c.kind)},
                           {QStringLiteral("CarType"), QString::fromUtf8(c.type)},
                           {QStringLiteral("CarName"), QString::fromUtf8(c.name)},
                           {QStringLiteral("ModelName"), QString::fromUtf8(c.model)},
                           {QStringLiteral("Country"), QString::fromUtf8(c.country)},
                           {QStringLiteral("TaxCode"), QStringLiteral("ZT")}});
    struct Rate
    {
        const char *use, *country;
        int toYear;
        const char *remain, *regi, *get;
    };
    // Private rows are split by origin, business rows have an empty origin. With the pinned year,
    // 2026 − 2024 = 2 picks the domestic 0.4647 row and 2026 − 2016 = 10 the imported 0.3000 row.
    const Rate rates[] = {
        {"비영업용", "국산", 2, "0.4647", "0.02", "0.05"},
        {"비영업용", "외산", 2, "0.3100", "0.02", "0.05"},
        {"비영업용", "국산", 10, "0.2000", "0.02", "0.05"},
        {"비영업용", "외산", 10, "0.3000", "0.02", "0.05"},
        {"영업용", "", 2, "0.5000", "0.01", "0.03"},
        {"영업용", "", 4, "0.2500", "0.01", "0.03"},
    };
    for (const Rate &r : rates)
        m_rows->insertRow(QStringLiteral("TBL_Car_Tax_Rate"),
                          {{QStringLiteral("CodeGroupNo"), QStringLiteral("승용")},
                           {QStringLiteral("UseKind"), QString::fromUtf8(r.use)},
                           {QStringLiteral("CodeNo"), QStringLiteral("ZT")},
                           {QStringLiteral("Country"), QString::fromUtf8(r.country)},
                           {QStringLiteral("ToYear"), r.toYear},
                           {QStringLiteral("RemainRate"), QString::fromLatin1(r.remain)},
                           {QStringLiteral("RegiRate"), QString::fromLatin1(r.regi)},
                           {QStringLiteral("GetRate"), QString::fromLatin1(r.get)}});
    // The tests reach the data connection through this global DM, created once for the whole
    // class.
    DM = new TDM;
}

void TestCarTaxPrice::init()
{
    ResetContext();
    // A failed login stops the test before any form is built.
    QVERIFY(TestDealer::login({.keepModule = true}));
}

void TestCarTaxPrice::cleanupTestCase()
{
    // DM goes before the fixture rows are released; nulling it leaves no dangling global.
    delete DM;
    DM = nullptr;
    m_rows.reset();
}

void TestCarTaxPrice::search_data()
{
    QTest::addColumn<QString>("carType");
    QTest::addColumn<QString>("carName");
    QTest::addColumn<QStringList>("types");
    // A type search matches inside the type, so ZT9-AX and QZT9-A follow the exact hit ZT9-A and
    // ZT8 is left out.
    QTest::newRow("exact type first") << "ZT9-A"
                                      << "" << QStringList{"ZT9-A", "ZT9-AX", "QZT9-A"};
    // The name ZT수입 alone would match only the ZT8 model, yet the result is the type result, so a
    // filled type takes precedence.
    QTest::newRow("the type wins over the name") << "ZT9-A"
                                                 << "ZT수입" << QStringList{"ZT9-A", "ZT9-AX", "QZT9-A"};
    // Blanks are ignored, so "ZT 모델" matches ZT모델 하, ZT모델 가 and ZT 모델 나, but not ZT수입.
    QTest::newRow("name without blanks, by model") << ""
                                                   << "ZT 모델" << QStringList{"QZT9-A", "ZT9-AX", "ZT9-A"};
    QTest::newRow("no row") << "ZT9-B"
                            << "" << QStringList{};
    // Under SQL LIKE, ZT%A would match ZT9-A; the empty result shows the percent sign is matched
    // literally.
    QTest::newRow("a % is no wildcard") << "ZT%A"
                                        << "" << QStringList{};
}

void TestCarTaxPrice::search()
{
    QFETCH(QString, carType);
    QFETCH(QString, carName);
    QFETCH(QStringList, types);
    TFrmCarTaxPrice w;
    w.show();
    w.findChild<QLineEdit *>(QStringLiteral("CarType"))->setText(carType);
    w.findChild<QLineEdit *>(QStringLiteral("CarName"))->setText(carName);
    // If the button cannot be clicked the test ends here.
    if (!click(&w, "BtnSeek"))
        return;
    QCOMPARE(gridTypes(w), types);
    auto *grid = w.findChild<StringGrid *>(QStringLiteral("SGGrid"));
    // With no hits the grid still holds one data row besides row 0, hence the max with 1.
    QCOMPARE(grid->rowCount(), qMax<qsizetype>(1, types.size()) + 1);
    // Searching from the form leaves the detail panel hidden.
    QVERIFY(!detailShown(&w));
}

void TestCarTaxPrice::singleHitIsChosenWithTheCallersYear()
{
    const ClockPin pin(QDate(2026, 6, 15));
    TFrmCarTaxPrice w;
    // Only ZT9-AX contains "ZT9-AX", so the single hit is chosen at once and the detail opens. The
    // year fields take the fourth value, 2024, not the third, 2024-03.
    w.Prepare({QStringLiteral("ZT9-AX"), QStringLiteral("가 ZT"), QStringLiteral("2024-03"),
               QStringLiteral("2024")});
    w.show();
    QVERIFY(detailShown(&w));
    QCOMPARE(text(&w, "CarName"), QString());
    QCOMPARE(text(&w, "YYMM"), QStringLiteral("2024"));
    QCOMPARE(text(&w, "SYYMM"), QStringLiteral("2024"));
    QCOMPARE(text(&w, "SCarType"), QStringLiteral("ZT9-AX"));
    QCOMPARE(text(&w, "SCarName"), QStringLiteral("가 ZT"));
    QCOMPARE(text(&w, "Kind"), QStringLiteral("승용"));
    QCOMPARE(text(&w, "UseKind"), QStringLiteral("비영업용"));
    QCOMPARE(text(&w, "NewCarPrice"), QStringLiteral("23,456,000"));
    QCOMPARE(text(&w, "RemainRate"), QStringLiteral("0.4647"));
    // 23,456,000 × 0.4647 = 10,900,003.2, cut to whole thousands.
    QCOMPARE(text(&w, "CarPrice"), QStringLiteral("10,900,000"));
    // 10,900,000 × 0.02 + 10,900,000 × 0.05 = 218,000 + 545,000.
    QCOMPARE(text(&w, "RegiAmt"), QStringLiteral("763,000"));
    QCOMPARE(text(&w, "TakeAmt"), QStringLiteral("436,000"));
    // A single click on the grid hides the detail, a double click chooses again.
    auto *grid = w.findChild<StringGrid *>(QStringLiteral("SGGrid"));
    const QPoint cell = grid->cellRect(CarTax::ColKind, 1).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    QVERIFY(!detailShown(&w));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
    QVERIFY(detailShown(&w));
    QCOMPARE(text(&w, "CarPrice"), QStringLiteral("10,900,000"));
}

void TestCarTaxPrice::useAndKindRecompute()
{
    const ClockPin pin(QDate(2026, 6, 15));
    TFrmCarTaxPrice w;
    // An imported car: the private rate row of its origin, age 10.
    w.Prepare({QStringLiteral("ZT8"), QString(), QStringLiteral("2016"), QStringLiteral("2016")});
    w.show();
    // 2026 − 2016 = 10 takes the imported private 0.3000 row, shown without trailing zeros;
    // 10,000,000 × 0.3 gives the base, and 3,000,000 × 0.07 the 210,000.
    QCOMPARE(text(&w, "RemainRate"), QStringLiteral("0.3"));
    QCOMPARE(text(&w, "CarPrice"), QStringLiteral("3,000,000"));
    QCOMPARE(text(&w, "RegiAmt"), QStringLiteral("210,000"));
    QCOMPARE(text(&w, "TakeAmt"), QStringLiteral("120,000"));
    // Business use: capped at 4 years, a row without origin.
    auto *use = w.findChild<QComboBox *>(QStringLiteral("UseKind"));
    // Changing the use recomputes at once: a commercial passenger car is capped at age 4, which
    // takes the 0.2500 row, and 10,000,000 × 0.25 = 2,500,000.
    use->setCurrentIndex(use->findText(QStringLiteral("영업용")));
    QCOMPARE(text(&w, "RemainRate"), QStringLiteral("0.25"));
    QCOMPARE(text(&w, "CarPrice"), QStringLiteral("2,500,000"));
    QCOMPARE(text(&w, "TakeAmt"), QStringLiteral("100,000"));
    // A kind without rate rows gives zeros.
    auto *kind = w.findChild<QComboBox *>(QStringLiteral("Kind"));
    // The fixture has no rate rows for 분리캠퍼, so the rate falls to 0.
    kind->setCurrentIndex(kind->findText(QStringLiteral("분리캠퍼")));
    QCOMPARE(text(&w, "RemainRate"), QStringLiteral("0"));
    // The base "000" in a money edit.
    QCOMPARE(text(&w, "CarPrice"), QStringLiteral("0"));
    QCOMPARE(text(&w, "RegiAmt"), QStringLiteral("0"));
    QCOMPARE(text(&w, "TakeAmt"), QStringLiteral("0"));
}

void TestCarTaxPrice::emptyYearIsAskedFor()
{
    MessageScript script;
    // The prompt must appear while Prepare runs, before the form is shown.
    script.expect(QStringLiteral("년식을 선택해 주세요.."));
    TFrmCarTaxPrice w;
    w.Prepare({QStringLiteral("ZT9-AX"), QString(), QString(), QString()});
    QVERIFY(script.allShown());
    QVERIFY(detailShown(&w));
    // The detail opens, but with no computed base.
    QCOMPARE(text(&w, "CarPrice"), QString());
}

void TestCarTaxPrice::newPriceOnEnter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("answer"); // mrNone: no question
    QTest::addColumn<QString>("carPrice");
    QTest::addColumn<bool>("askedAgain"); // Enter once more on the same price
    // Empty, non-numeric, zero or unchanged input asks nothing and keeps the 10,900,000 base.
    QTest::newRow("empty") << "" << int(mrNone) << "10,900,000" << false;
    QTest::newRow("not a number") << "abc" << int(mrNone) << "10,900,000" << false;
    QTest::newRow("zero") << "0" << int(mrNone) << "10,900,000" << false;
    QTest::newRow("unchanged") << "23,456,000" << int(mrNone) << "10,900,000" << false;
    // A price taken is remembered; a declined one is asked about again.
    QTest::newRow("changed, yes") << "30,000,000" << int(mrYes) << "13,941,000" << false;
    QTest::newRow("changed, no") << "30,000,000" << int(mrNo) << "10,900,000" << true;
}

void TestCarTaxPrice::newPriceOnEnter()
{
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(QString, carPrice);
    QFETCH(bool, askedAgain);
    const ClockPin pin(QDate(2026, 6, 15));
    TFrmCarTaxPrice w;
    w.Prepare({QStringLiteral("ZT9-AX"), QString(), QStringLiteral("2024"), QStringLiteral("2024")});
    w.show();
    const QString question = QStringLiteral("신차 금액을 바꾸어서 이전비용을 계산하시겠습니까?");
    auto *price = w.findChild<QLineEdit *>(QStringLiteral("NewCarPrice"));
    {
        MessageScript script;
        if (answer != mrNone)
            script.expect(question, answer);
        price->setText(typed);
        QTest::keyClick(price, Qt::Key_Return);
        QVERIFY(script.allShown());
    }
    QCOMPARE(text(&w, "CarPrice"), carPrice);
    QVERIFY(w.isVisible());
    // A second Enter on the same text shows whether the first answer was kept: a taken price asks
    // nothing, a declined one asks again and is declined.
    MessageScript again;
    if (askedAgain)
        again.expect(question, mrNo);
    price->setFocus();
    QTest::keyClick(price, Qt::Key_Return);
    QVERIFY(again.allShown());
    QCOMPARE(text(&w, "CarPrice"), carPrice);
}

void TestCarTaxPrice::applyReturnsTheShownTaxBase_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("applied");
    QTest::newRow("bottom 적용") << "BtnApply" << true;
    QTest::newRow("detail 적용") << "BtnApply1" << true;
    QTest::newRow("종료") << "BtnExit" << false;
}

void TestCarTaxPrice::applyReturnsTheShownTaxBase()
{
    QFETCH(QString, button);
    QFETCH(bool, applied);
    const ClockPin pin(QDate(2026, 6, 15));
    // Rejecting the dialog when the click fails ends its modal loop so the call below returns.
    ModalHelper helper([&](QWidget *modal) {
        // The dialog takes a typed tax base as it stands.
        modal->findChild<QLineEdit *>(QStringLiteral("CarPrice"))->setText(QStringLiteral("12,345,678"));
        if (!click(modal, button.toLatin1().constData()))
            static_cast<QDialog *>(modal)->reject();
    });
    // The result is the edit's typed text, not a recomputed base; the exit button gives no value.
    const std::optional<QString> price = ChooseCarTaxPrice(
        nullptr, {QStringLiteral("ZT9-AX"), QString(), QStringLiteral("2024"), QStringLiteral("2024")});
    QVERIFY(helper.ran());
    QCOMPARE(price.has_value(), applied);
    if (applied)
        QCOMPARE(*price, QStringLiteral("12,345,678"));
}

void TestCarTaxPrice::viewOnlyClosesOnlyWithExit()
{
    const ClockPin pin(QDate(2026, 6, 15));
    // Both start at the failing value, so the checks pass only if the callback ran and set them.
    bool applyShown = true;
    bool detail = false;
    ModalHelper helper([&](QWidget *modal) {
        applyShown = modal->findChild<QPushButton *>(QStringLiteral("BtnApply"))->isVisible() ||
                     modal->findChild<QPushButton *>(QStringLiteral("BtnApply1"))->isVisible();
        detail = detailShown(modal);
        if (!click(modal, "BtnExit"))
            static_cast<QDialog *>(modal)->reject();
    });
    // The name ZT수입 matches only the ZT8 model, so the one hit opens the detail, while view mode
    // shows neither apply button.
    ShowCarTaxPrice(nullptr,
                    {QString(), QStringLiteral("ZT수입"), QStringLiteral("2016"), QStringLiteral("2016")});
    QVERIFY(helper.ran());
    QVERIFY(!applyShown);
    QVERIFY(detail);
}

void TestCarTaxPrice::databaseErrorIsShown()
{
    TFrmCarTaxPrice w;
    w.show();
    // The working parameters are kept so they can be restored.
    const SqlConnectParams params = DM->FDData.params();
    SqlConnectParams broken = params;
    broken.password = QStringLiteral("not-the-password");
    // Closing first makes the next query reconnect with the wrong password.
    DM->FDData.close();
    DM->FDData.setParams(broken);
    {
        MessageScript script;
        script.expect(QStringLiteral("GRMEVpla"));
        w.findChild<QLineEdit *>(QStringLiteral("CarType"))->setText(QStringLiteral("ZT9-A"));
        const bool clicked = click(&w, "BtnSeek");
        // The parameters are restored before QVERIFY, which returns on failure and would otherwise
        // leave the connection broken for later tests.
        DM->FDData.close();
        DM->FDData.setParams(params);
        QVERIFY(clicked);
    }
    // After the error the form stays open.
    QVERIFY(w.isVisible());
}

QTEST_MAIN(TestCarTaxPrice)
#include "tst_cartaxprice.moc"
