/*
 * Drives the two listing editors, TFrmOnCarIn and TFrmPhotoSave, with Qt Test against a test
 * database and test web services. initTestCase connects once, skips the whole run when no
 * connection is made, and seeds code tables that every test reads. init and cleanup rebuild the
 * login, photo-key configuration, dealers, staff list and main window around each test, then
 * remove the fixture's rows. Most tests insert a listing row and a car record, read the values an
 * opener would pass, fill and show an editor, and check widgets, stored columns, recorded web
 * requests or scripted message boxes. A MessageScript or ModalHelper must exist before the call
 * that raises the box or modal it answers.
 */
#include "app/UMain.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "lib/USeek.h"
#include "platform/AppConfig.h"
#include "platform/Http.h"
#include "records/UOnCarIn.h"
#include "records/UOnCarRules.h"
#include "records/UPhotoSave.h"
#include "support/ClockPin.h"
#include "support/MainWindowFixture.h"
#include "support/MessageScript.h"
#include "support/ModalHelper.h"
#include "support/RecordWindowFixture.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"
#include "widgets/CheckListBox.h"
#include "widgets/ComboBox.h"
#include "widgets/Edit.h"
#include "widgets/MemoEdit.h"
#include "widgets/RadioGroup.h"
#include "widgets/StringGrid.h"
#include "widgets/WebPane.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

// The listing editors against the test server: their fill, photo pages, picks and save.
class TestOnCarIn : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void photoPages_data();
    void photoPages();
    void photoPagesBlankWithoutKey();
    void photoPageFailureIsSaid();
    void photoPagesServedByTheStandIn();
    void inputsHoldTheirColumns_data();
    void inputsHoldTheirColumns();
    void association45HidesThePhotoPage();
    void fillTicksOptions_data();
    void fillTicksOptions();
    void carCodeRule_data();
    void carCodeRule();
    void saveStoresTheListing();
    void displacement_data();
    void displacement();
    void listingSyncOnlyFromTheLedgersEditor_data();
    void listingSyncOnlyFromTheLedgersEditor();
    void refusalSaysWhy();
    void cancelledGradePickEmptiesBoth();
    void carNamePick_data();
    void carNamePick();
    void openerValues();
    void openerValuesRefused_data();
    void openerValuesRefused();
    void openPhotoSaveFillsAndShowsModally();

private:
    QVariantHash listing(const QVariantHash &values = {});
    QVariantHash record(const QVariantHash &values = {});
    QHash<QString, QString> editorValues(const QVariantHash &listingRow, const QVariantHash &recordRow) const;
    // Looks up a child widget by object name; findChild gives nullptr when no child of that type
    // and name exists, so callers that dereference the result rely on the editor always creating
    // it.
    template<class T> static T *c(QWidget *w, const char *name)
    {
        return w->findChild<T *>(QLatin1String(name));
    }

    RecordWindowFixture m_fx{{.like = QStringLiteral("ZO%")}};
    // Held by pointer because it can only be built after initTestCase has connected to the central
    // database; it keeps the seeded code rows for the whole run.
    std::unique_ptr<TestDb::Rows> m_codes;
    MainWindowFixture m_main;
};

namespace {
const QString kShop = QStringLiteral("ZO01");
const QString kOther = QStringLiteral("ZO02");
const QString kPlate = QStringLiteral("34나5678");
const QDate kToday(2026, 5, 6);

// The editor as an opener leaves it: filled, then shown.
template<class Editor> std::unique_ptr<Editor> shown(const QHash<QString, QString> &values)
{
    // Opens the editor the way an opener does: FillListing runs before show, so anything the
    // editor does when shown sees the filled values.
    auto editor = std::make_unique<Editor>(TestDealer::dealer());
    editor->FillListing(values);
    editor->show();
    return editor;
}

RecordingWebPane *pane(QWidget *editor, const char *name)
{
    // Gives nullptr when the editor has no pane of that name; photoPages relies on this to tell
    // the two editors apart.
    return editor->findChild<RecordingWebPane *>(QLatin1String(name));
}
} // namespace

void TestOnCarIn::initTestCase()
{
    QString why;
    // Without a database the whole test case is skipped rather than failed, with the fixture's
    // reason as the message.
    if (!m_fx.connect(&why, {.central = true}))
        QSKIP(qPrintable(why));
    QVERIFY2(m_fx.services.start(), qPrintable(m_fx.services.error()));
    m_codes = std::make_unique<TestDb::Rows>(*m_fx.central);
    struct Code
    {
        const char *group;
        const char *no;
        const char *name;
    };
    // Options coded "001" and "2" alike, one code (7) above their count: seven flags.
    const Code codes[] = {{"003", "1", "흰색"},     {"010", "1", "오토"}, {"011", "01", "가솔린"},
                          {"021", "001", "썬루프"}, {"021", "2", "내비"}, {"021", "004", "열선시트"},
                          {"021", "7", "통풍시트"}};
    // ListSeq counts up from 1 in array order, so the options read back in the order sunroof,
    // navigation, heated seats, ventilated seats.
    int seq = 0;
    for (const Code &code : codes) {
        m_codes->insertRow(QStringLiteral("TBL_CommonCode"), {{"GroupCode", code.group},
                                                              {"CodeGroupNo", 0},
                                                              {"CodeNo", code.no},
                                                              {"CodeName", QString::fromUtf8(code.name)},
                                                              {"ListSeq", ++seq},
                                                              {"UseYn", "Y"}});
    }
    // One model, one car name and one registration-name row, all under car code 9201, feed the
    // car-name and model picks in carNamePick and its expected displacement 1591.
    m_codes->insertRow(QStringLiteral("TBL_Car_Model"),
                       {{"ModelCode", "920101"}, {"ModelName", "시험차 1.6"}, {"CarCode", "9201"}});
    m_codes->insertRow(QStringLiteral("TBL_Car_Name"),
                       {{"CarCode", "9201"}, {"CarName", "온카시험차"}, {"MakerCode", "92"}});
    m_codes->insertRow(QStringLiteral("TBL_Car_JesiModel"), {{"JesiModelName", "온카시험등록명"},
                                                             {"CarCode", "9201"},
                                                             {"CarName", "온카시험차"},
                                                             {"CarKind", "승용"},
                                                             {"NumCC", 1591}});
}

void TestOnCarIn::init()
{
    ResetContext();
    m_fx.services.applyToConfig();
    // The photo key needs both a key word and a separator; photoPagesBlankWithoutKey empties the
    // key word to show what happens without it.
    AppConfig::setValue(QStringLiteral("photo"), QStringLiteral("key_word"), QStringLiteral("TESTW"));
    AppConfig::setValue(QStringLiteral("photo"), QStringLiteral("key_separator"), QStringLiteral("@@"));
    QVERIFY(TestDealer::login({.shop = kShop}));
    for (const QString &shop : {kShop, kOther})
        m_fx.addDealer(shop);
    m_main.make();
    // Staff number 8 is the second entry, so picking index 1 in EmpName is expected to store EmpNo
    // 8 and that staff name.
    m_main.setStaff({QStringLiteral("김사원"), QStringLiteral("이과장")},
                    {QStringLiteral("7"), QStringLiteral("8")});
    // Dropping requests made while logging in and building the main window leaves each test seeing
    // only the requests it caused.
    m_fx.services.clearRequests();
}

void TestOnCarIn::cleanup()
{
    m_main.reset();
    m_fx.removeRows();
    delete DM;
    DM = nullptr;
}

QVariantHash TestOnCarIn::listing(const QVariantHash &values)
{
    // Defaults for a current advertised listing of kShop; CarOption holds seven zero flags, one
    // per position up to the highest option code.
    QVariantHash row = {
        {"GovNo", "80"},      {"GovDB", "VXDATA"}, {"ShopNo", kShop},        {"DemoType", "광고제시"},
        {"OldCarNo", kPlate}, {"CarCode", 9201},   {"CarName", "광고차"},    {"DemoDay", "20260501"},
        {"DemoAmt", 1500},    {"Km", 42000},       {"CarOption", "0000000"}, {"DemoYN", "Y"}};
    // Overrides replace defaults key by key, so a test can change the shop, type or link the
    // listing to a record's GoodNo.
    for (auto it = values.begin(); it != values.end(); ++it)
        row[it.key()] = it.value();
    // The returned row is read back for DemoNo, which the tests never set themselves.
    return m_fx.rows->insertRow(QStringLiteral("QUORVEN.TBL_Car_DemoMaster"), row);
}

QVariantHash TestOnCarIn::record(const QVariantHash &values)
{
    // The car record the listing points at; its GoodNo is read from the returned row and passed to
    // listing() to link the two.
    QVariantHash row = {{"GovNo", "80"},         {"ShopNo", kShop},      {"BaseNo", 1},
                        {"State", "제시(고객)"}, {"OldCarNo", kPlate},   {"CarCode", 9201},
                        {"CarName", "등록차"},   {"ShowDay", "20260501"}};
    for (auto it = values.begin(); it != values.end(); ++it)
        row[it.key()] = it.value();
    return m_fx.rows->insertRow(QStringLiteral("TBL_JH_DemoMaster"), row);
}

QHash<QString, QString> TestOnCarIn::editorValues(const QVariantHash &listingRow,
                                                  const QVariantHash &recordRow) const
{
    const auto values = ReadListingEditorValues(listingRow.value("DemoNo").toString(),
                                                recordRow.value("GoodNo").toString(), TestDealer::dealer());
    // ReadListingEditorValues gives an empty result when it refuses a listing; an empty hash then
    // opens the editor unfilled.
    return values ? *values : QHash<QString, QString>();
}

// --- photo pages ---

void TestOnCarIn::photoPages_data()
{
    QTest::addColumn<bool>("ledgers");
    // Without the ledger flag the test opens TFrmPhotoSave, with it TFrmOnCarIn; both are held as
    // TOnCarBase.
    QTest::newRow("after an intake") << false;
    QTest::newRow("from the listing ledger") << true;
}

void TestOnCarIn::photoPages()
{
    QFETCH(bool, ledgers);
    // Pinning the clock fixes the day that goes into the photo key, so the expected key can be
    // computed here with the same inputs.
    ClockPin pin(QDateTime(kToday, QTime(9, 0)));
    const QHash<QString, QString> values = {
        {"DemoNo", "4321"}, {"EmpNo", "8"}, {"CarCode", "9201"}, {"sState", "제시(고객)"}};
    std::unique_ptr<TOnCarBase> editor;
    if (ledgers)
        editor = shown<TFrmOnCarIn>(values);
    else
        editor = shown<TFrmPhotoSave>(values);
    // The key is built from listing number, key word, day, separator, shop and staff number; the
    // query then repeats the listing number, shop and staff number beside it.
    const QString key = OnCar::PhotoKey(QStringLiteral("4321"), QStringLiteral("TESTW"), kToday,
                                        QStringLiteral("@@"), kShop, QStringLiteral("8"));
    const QString query =
        QStringLiteral("?wDemoNo=4321&wShopNo=") + kShop + QStringLiteral("&wEmpNo=8&wKey=") + key;
    const QString host = AppConfig::value(QStringLiteral("hosts"), QStringLiteral("photo"));
    // The photo host comes from the services' configuration applied in init; only an https host is
    // accepted here.
    QVERIFY(host.startsWith(QLatin1String("https://")));
    RecordingWebPane *wb1 = pane(editor.get(), "WB1");
    QVERIFY(wb1 && wb1->isSilent());
    // Exactly one navigation: the single-photo page is loaded once by the fill and show, not
    // again.
    QCOMPARE(wb1->navigations().size(), 1);
    QCOMPARE(wb1->navigations().first().toString(),
             host + QStringLiteral("/car_admin/cs_photo_up.html") + query);
    RecordingWebPane *several = pane(editor.get(), "WVBrowser1");
    // Only TFrmOnCarIn carries the multi-photo pane, so the pane's presence must match the ledger
    // flag.
    QCOMPARE(several != nullptr, ledgers);
    if (ledgers) {
        QCOMPARE(several->navigations().size(), 1);
        QCOMPARE(several->navigations().first().toString(),
                 host + QStringLiteral("/car_admin/cs_photo_muti_up.html") + query);
        QVERIFY(!c<QWidget>(editor.get(), "WVWindowParent1")->isVisible());
    }
    // Both editors must open on the car page, tab 0, not on the photo page.
    QCOMPARE(c<QTabWidget>(editor.get(), "TPager1")->currentIndex(), 0);
}

void TestOnCarIn::photoPagesBlankWithoutKey()
{
    AppConfig::setValue(QStringLiteral("photo"), QStringLiteral("key_word"), QString());
    auto editor = shown<TFrmOnCarIn>({{"DemoNo", "4321"}, {"EmpNo", "8"}});
    // With an empty key word neither pane is sent anywhere, yet the editor still opens.
    QVERIFY(pane(editor.get(), "WB1")->navigations().isEmpty());
    QVERIFY(pane(editor.get(), "WVBrowser1")->navigations().isEmpty());
    // The car page still works; the photo page says why it is empty.
    QVERIFY(c<QPushButton>(editor.get(), "BtnSave")->isEnabled());
    c<QTabWidget>(editor.get(), "TPager1")->setCurrentIndex(1);
    QVERIFY(c<QLabel>(editor.get(), "LPhotoFail")->isVisible());
    // The failure label names the missing setting so a user can tell which configuration value to
    // add.
    QVERIFY(c<QLabel>(editor.get(), "LPhotoFail")->text().contains(QStringLiteral("key_word")));
}

void TestOnCarIn::photoPageFailureIsSaid()
{
    auto editor = shown<TFrmPhotoSave>({{"DemoNo", "4321"}, {"EmpNo", "8"}});
    c<QTabWidget>(editor.get(), "TPager1")->setCurrentIndex(1);
    RecordingWebPane *wb1 = pane(editor.get(), "WB1");
    auto *failure = c<QLabel>(editor.get(), "LPhotoFail");
    // Navigation starts at fill time, while the failure label stays hidden until the load reports
    // back.
    QCOMPARE(wb1->navigations().size(), 1);
    QVERIFY(!failure->isVisible());
    // An error status or no answer: the browser reports a failed load.
    wb1->finishLoad(false);
    QVERIFY(failure->isVisible());
    QVERIFY(!wb1->isVisible());
    QCOMPARE(failure->text(), QStringLiteral("사진 등록 화면을 열 수 없습니다.\n\n조금후에 다시 하세요."));
    // A later successful load swaps back: the pane is shown and the failure label hidden, so a
    // retry recovers the page.
    wb1->finishLoad(true);
    QVERIFY(!failure->isVisible());
    QVERIFY(wb1->isVisible());
}

void TestOnCarIn::photoPagesServedByTheStandIn()
{
    auto editor = shown<TFrmOnCarIn>({{"DemoNo", "4321"}, {"EmpNo", "8"}});
    // The single-photo address comes from the editor and the multi-photo one from the hidden sUrl
    // edit; both must be answered by the test services with a page that mentions listing 4321.
    const QUrl one = editor->PhotoPageAddress();
    const QUrl several(c<QLineEdit>(editor.get(), "sUrl")->text());
    for (const QUrl &url : {one, several}) {
        const Http::Result page = Http::get(url.toString());
        QVERIFY2(page.ok, qPrintable(url.toString()));
        QVERIFY(page.body.contains("4321"));
    }
    QUrl bare = one;
    bare.setQuery(QString());
    // Without its query the same address must fail, so a page missing its parameters is not
    // served.
    QVERIFY(!Http::get(bare.toString()).ok);
}

void TestOnCarIn::inputsHoldTheirColumns_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // A 300-character line overflows every text input below, so each keeps only its column length.
    const QString line(300, QLatin1Char('a'));
    QTest::newRow("advert line, 200") << "LineDemo" << line << line.left(200);
    QTest::newRow("arrears note, 200") << "ArrearBigo" << line << line.left(200);
    QTest::newRow("accident note, 500")
        << "SagoMemo" << QString(600, QLatin1Char('b')) << QString(500, QLatin1Char('b'));
    QTest::newRow("inspection number, 30") << "CarCheckNo" << line << line.left(30);
    // Eleven digits typed into Km keep the first seven, shown with thousands separators as
    // 1,234,567.
    QTest::newRow("mileage, seven digits") << "Km"
                                           << "12345678901"
                                           << "1,234,567";
    QTest::newRow("seizures, three digits") << "AttachCnt"
                                            << "12345"
                                            << "123";
    // Typing 1000 keeps three digits, 100, not a clamped 999.
    QTest::newRow("mortgages, three digits") << "MortgageCnt"
                                             << "1000"
                                             << "100";
    QTest::newRow("price, nine digits") << "DemoAmt"
                                        << "99999999999"
                                        << "999,999,999";
}

void TestOnCarIn::inputsHoldTheirColumns()
{
    QFETCH(QString, control);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    const QVariantHash car = record();
    const QVariantHash row = listing({{"GoodNo", car.value("GoodNo")}});
    auto editor = shown<TFrmPhotoSave>(editorValues(row, car));
    // The control name from the data column is also the stored column name, which the query below
    // reuses.
    auto *edit = editor->findChild<QLineEdit *>(control);
    QVERIFY(edit);
    edit->clear();
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), kept);
    // What the input holds is saved.
    {
        MessageScript script;
        script.expect(QStringLiteral("매물 정보를 수정 합니다."), mrYes)
            .expect(QStringLiteral("성공적으로 수정 되었습니다"));
        // The scripted yes answers the confirm prompt, then the success notice is expected;
        // leaving the block checks the script was used up.
        editor->BtnSaveClick();
    }
    QCOMPARE(editor->result(), 1);
    // Separators are stripped before comparing, so the Km case expects 1234567 in the table.
    QCOMPARE(TestDb::scalar(
                 *m_fx.admin,
                 QStringLiteral("SELECT %1 FROM QUORVEN.TBL_Car_DemoMaster WHERE DemoNo = :D").arg(control),
                 {{"D", row.value("DemoNo")}})
                 .toString(),
             QString(kept).remove(QLatin1Char(',')));
}

void TestOnCarIn::association45HidesThePhotoPage()
{
    // Association 45 hides the photo tab only in TFrmOnCarIn; TFrmPhotoSave keeps it.
    TestDealer::dealer().govNo = QStringLiteral("45");
    TFrmOnCarIn ledgers(TestDealer::dealer());
    TFrmPhotoSave intakes(TestDealer::dealer());
    QVERIFY(!c<QTabWidget>(&ledgers, "TPager1")->isTabVisible(1));
    QVERIFY(c<QTabWidget>(&intakes, "TPager1")->isTabVisible(1));
    // Any other association number keeps the tab in TFrmOnCarIn too.
    TestDealer::dealer().govNo = QStringLiteral("80");
    TFrmOnCarIn elsewhere(TestDealer::dealer());
    QVERIFY(c<QTabWidget>(&elsewhere, "TPager1")->isTabVisible(1));
    // The save works on the car page only.
    c<QTabWidget>(&elsewhere, "TPager1")->setCurrentIndex(1);
    QVERIFY(!c<QPushButton>(&elsewhere, "BtnSave")->isEnabled());
    c<QTabWidget>(&elsewhere, "TPager1")->setCurrentIndex(0);
    QVERIFY(c<QPushButton>(&elsewhere, "BtnSave")->isEnabled());
}

// --- fill ---

void TestOnCarIn::fillTicksOptions_data()
{
    QTest::addColumn<QString>("carOption");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("sago");
    // Five rows: the four seeded options in ListSeq order, then the full-options entry.
    QTest::addColumn<QList<bool>>("ticked"); // 썬루프(001), 내비(2), 열선시트(004), 통풍시트(7), 풀옵션
    QTest::addColumn<bool>("sagoTicked");
    QTest::newRow("first position ticks the first option")
        << "1000000"
        << "썬루프"
        << "무사고" << QList<bool>{true, false, false, false, false} << true;
    // Flags 0110011 are set at positions 2, 3, 6 and 7; positions 2 and 7 match codes 2 and 7,
    // while 3 and 6 have no option and are dropped.
    QTest::newRow("codes above the count, a position without a code ignored")
        << "0110011"
        << "내비,통풍시트"
        << "휀다교환" << QList<bool>{false, true, false, true, false} << false;
    // A four-flag string still fills: its one set flag at position 4 matches the option coded 004,
    // read as the number 4.
    QTest::newRow("zero-padded codes by number")
        << "0001"
        << "열선시트"
        << "" << QList<bool>{false, false, true, false, false} << false;
    // No flag is set, yet the detail text alone ticks every row including full options.
    QTest::newRow("full options tick all") << "0000000"
                                           << "풀옵션"
                                           << "" << QList<bool>{true, true, true, true, true} << false;
}

void TestOnCarIn::fillTicksOptions()
{
    QFETCH(QString, carOption);
    QFETCH(QString, detail);
    QFETCH(QString, sago);
    QFETCH(QList<bool>, ticked);
    QFETCH(bool, sagoTicked);
    TFrmOnCarIn editor(TestDealer::dealer());
    // The count follows the highest option code, 7, not the four seeded options.
    QCOMPARE(editor.OptionCount(), 7);
    editor.FillListing({{"CarOption", carOption}, {"CarDetailOption", detail}, {"SagoMemo", sago}});
    auto *list = c<CheckListBox>(&editor, "CLBCarOption");
    QCOMPARE(list->count(), ticked.size());
    for (int i = 0; i < list->count(); ++i)
        QVERIFY2(list->isChecked(i) == ticked.at(i), qPrintable(list->item(i)->text()));
    // Only one accident note ticks the no-accident box; the fender-replacement note leaves it
    // clear.
    QCOMPARE(c<QCheckBox>(&editor, "CBSago")->isChecked(), sagoTicked);
    // The detail text is the listing's, not rebuilt by the fill.
    QCOMPARE(c<MemoEdit>(&editor, "CarDetailOption")->toPlainText(), detail);
}

// --- save ---

void TestOnCarIn::carCodeRule_data()
{
    QTest::addColumn<QString>("carCode");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("asks");
    // Code 0 with a customer display state is refused with the car-name prompt before any confirm.
    QTest::newRow("no car code") << "0"
                                 << "제시(고객)" << false;
    // The register-based state lets code 0 through to the confirm.
    QTest::newRow("no car code, register-based") << "0"
                                                 << "원부" << true;
    // An empty code is not treated as 0 and reaches the confirm.
    QTest::newRow("blank passes") << ""
                                  << "제시(고객)" << true;
    QTest::newRow("a car code") << "9201"
                                << "제시(고객)" << true;
}

void TestOnCarIn::carCodeRule()
{
    QFETCH(QString, carCode);
    QFETCH(QString, state);
    QFETCH(bool, asks);
    TFrmPhotoSave editor(TestDealer::dealer());
    editor.FillListing({{"DemoNo", "1"}, {"CarCode", carCode}, {"sState", state}});
    MessageScript script;
    // Every row answers no to the confirm, so nothing is saved and the dialog result stays 0.
    if (asks)
        script.expect(QStringLiteral("매물 정보를 수정 합니다."), mrNo);
    else
        script.expect(QStringLiteral("광고차명을 입력해 주세요..."));
    editor.BtnSaveClick();
    QCOMPARE(editor.result(), 0);
}

void TestOnCarIn::saveStoresTheListing()
{
    const QVariantHash car = record({{"State", "제시(고객)"}});
    const QVariantHash row = listing({{"GoodNo", car.value("GoodNo")}});
    // The record is given the listing's DemoNo, as a listing the record already carries.
    TestDb::exec(*m_fx.admin, QStringLiteral("UPDATE TBL_JH_DemoMaster SET DemoNo = :D WHERE GoodNo = :G"),
                 {{"D", row.value("DemoNo")}, {"G", car.value("GoodNo")}});
    auto editor = shown<TFrmPhotoSave>(editorValues(row, car));
    c<ComboBox>(editor.get(), "EmpName")->setCurrentIndex(1);
    c<QLineEdit>(editor.get(), "DemoAmt")->setText(QStringLiteral("1,650"));
    c<QLineEdit>(editor.get(), "Km")->setText(QStringLiteral("43,100"));
    c<QLineEdit>(editor.get(), "AttachCnt")->setText(QStringLiteral("2"));
    c<QLineEdit>(editor.get(), "LineDemo")->setText(QStringLiteral("1인신조"));
    // Index 1 of DemoYN is expected to store N.
    c<RadioGroup>(editor.get(), "DemoYN")->setItemIndex(1);
    // Ticking the accident box is expected to store the no-accident note, although the listing had
    // none.
    c<QCheckBox>(editor.get(), "CBSago")->click();
    // The option coded 7, above the option count of four codes, survives the save.
    auto *list = c<CheckListBox>(editor.get(), "CLBCarOption");
    // Row 3 is the option coded 7 and row 0 the one coded 001, so the stored flags are 1000001
    // with flags at positions 1 and 7.
    list->setChecked(3, true);
    list->setChecked(0, true);
    {
        MessageScript script;
        script.expect(QStringLiteral("매물 정보를 수정 합니다."), mrYes)
            .expect(QStringLiteral("성공적으로 수정 되었습니다"));
        editor->BtnSaveClick();
    }
    QCOMPARE(editor->result(), 1);
    const auto stored = [&](const char *column) {
        return TestDb::scalar(*m_fx.admin,
                              QStringLiteral("SELECT %1 FROM QUORVEN.TBL_Car_DemoMaster WHERE DemoNo = :D")
                                  .arg(QLatin1String(column)),
                              {{"D", row.value("DemoNo")}})
            .toString();
    };
    // Thousands separators typed into the amount and mileage are stripped before storing.
    QCOMPARE(stored("DemoAmt"), QStringLiteral("1650"));
    QCOMPARE(stored("Km"), QStringLiteral("43100"));
    QCOMPARE(stored("AttachCnt"), QStringLiteral("2"));
    QCOMPARE(stored("EmpNo"), QStringLiteral("8"));
    QCOMPARE(stored("EmpName"), QStringLiteral("이과장"));
    QCOMPARE(stored("SagoMemo"), QStringLiteral("무사고"));
    QCOMPARE(stored("LineDemo"), QStringLiteral("1인신조"));
    QCOMPARE(stored("DemoYN"), QStringLiteral("N"));
    QCOMPARE(stored("CarOption"), QStringLiteral("1000001"));
    QCOMPARE(stored("CarDetailOption"), QStringLiteral("썬루프,통풍시트"));
    // The save marks the listing's last process as a listing edit.
    QCOMPARE(stored("LastProcess"), QStringLiteral("매물수정"));
}

void TestOnCarIn::displacement_data()
{
    QTest::addColumn<QString>("jesiNumcc");
    QTest::addColumn<QString>("stored");
    QTest::newRow("the listing's") << "1591"
                                   << "1591";
    // A displacement of 0 or an empty one falls back to Numcc from the pick, 1998; a nonzero
    // JesiNumcc is stored as is.
    QTest::newRow("none: the pick's") << "0"
                                      << "1998";
    QTest::newRow("empty: the pick's") << ""
                                       << "1998";
}

void TestOnCarIn::displacement()
{
    QFETCH(QString, jesiNumcc);
    QFETCH(QString, stored);
    const QVariantHash car = record();
    const QVariantHash row = listing({{"GoodNo", car.value("GoodNo")}});
    QHash<QString, QString> values = editorValues(row, car);
    values.insert(QStringLiteral("JesiNumcc"), jesiNumcc);
    values.insert(QStringLiteral("Numcc"), QStringLiteral("1998"));
    auto editor = shown<TFrmPhotoSave>(values);
    {
        MessageScript script;
        script.expect(QStringLiteral("매물 정보를 수정 합니다."), mrYes)
            .expect(QStringLiteral("성공적으로 수정 되었습니다"));
        editor->BtnSaveClick();
    }
    QCOMPARE(TestDb::scalar(*m_fx.admin,
                            QStringLiteral("SELECT Numcc FROM QUORVEN.TBL_Car_DemoMaster WHERE DemoNo = :D"),
                            {{"D", row.value("DemoNo")}})
                 .toString(),
             stored);
}

void TestOnCarIn::listingSyncOnlyFromTheLedgersEditor_data()
{
    QTest::addColumn<bool>("ledgers");
    QTest::newRow("intake's editor") << false;
    QTest::newRow("ledger's editor") << true;
}

void TestOnCarIn::listingSyncOnlyFromTheLedgersEditor()
{
    QFETCH(bool, ledgers);
    const QVariantHash car = record();
    const QVariantHash row = listing({{"GoodNo", car.value("GoodNo")}});
    std::unique_ptr<TOnCarBase> editor;
    if (ledgers)
        editor = shown<TFrmOnCarIn>(editorValues(row, car));
    else
        editor = shown<TFrmPhotoSave>(editorValues(row, car));
    // Only the save's requests count; anything sent while the editor filled or showed is dropped.
    m_fx.services.clearRequests();
    {
        MessageScript script;
        script.expect(QStringLiteral("매물 정보를 수정 합니다."), mrYes)
            .expect(QStringLiteral("성공적으로 수정 되었습니다"));
        editor->BtnSaveClick();
    }
    QList<QJsonObject> syncs;
    for (const QJsonObject &r : m_fx.services.requests()) {
        if (r.value(QStringLiteral("path")).toString() == QLatin1String("/data.php"))
            syncs << r;
    }
    // Only TFrmOnCarIn sends the listing to /data.php, once per save; TFrmPhotoSave sends none.
    QCOMPARE(syncs.size(), ledgers ? 1 : 0);
    if (ledgers)
        QVERIFY(QByteArray::fromBase64(syncs.first().value("body").toString().toLatin1())
                    .contains("demono=" + row.value("DemoNo").toString().toLatin1()));
}

void TestOnCarIn::refusalSaysWhy()
{
    const QVariantHash car = record();
    const QVariantHash row = listing({{"GoodNo", car.value("GoodNo")}});
    auto editor = shown<TFrmOnCarIn>(editorValues(row, car));
    // Meanwhile the car was sold.
    TestDb::exec(
        *m_fx.admin,
        QStringLiteral("UPDATE QUORVEN.TBL_Car_DemoMaster SET DemoType = '팔린매물' WHERE DemoNo = :D"),
        {{"D", row.value("DemoNo")}});
    m_fx.services.clearRequests();
    {
        MessageScript script;
        script.expect(QStringLiteral("매물 정보를 수정 합니다."), mrYes)
            .expect(QStringLiteral("저장이 되지 않습니다 !, 조금후에 다시 하세요\r매물을 찾을 수 없습니다."));
        editor->BtnSaveClick();
    }
    // The refused save leaves the editor open with result 0 and sends no sync request.
    QCOMPARE(editor->result(), 0);
    QVERIFY(editor->isVisible());
    QVERIFY(m_fx.services.requests().isEmpty());
}

void TestOnCarIn::cancelledGradePickEmptiesBoth()
{
    TFrmOnCarIn editor(TestDealer::dealer());
    editor.FillListing(
        {{"CarCode", "9201"}, {"ModelCode", "920101"}, {"GradeCode", "5"}, {"GradeName", "고급"}});
    {
        // Answers the grade pick by closing it; the pick's title and its search field, the model
        // code, are checked first.
        ModalHelper cancel([](QWidget *modal) {
            if (auto *seek = qobject_cast<TFrmSeek *>(modal)) {
                QCOMPARE(seek->windowTitle(), QStringLiteral("모델등급조회"));
                QCOMPARE(seek->SeekName()->text(), QStringLiteral("920101"));
                seek->BtnExitClick();
            }
        });
        MessageScript script;
        // An empty MessageScript above makes any unexpected message box fail the test.
        editor.LGradeNameMouseDown();
        QVERIFY(cancel.ran());
    }
    // Closing the pick without a choice empties both the grade code and its name, not just one of
    // them.
    QVERIFY(c<QLineEdit>(&editor, "GradeCode")->text().isEmpty());
    QVERIFY(c<QLineEdit>(&editor, "GradeName")->text().isEmpty());
    // Without a model there is no grade pick.
    c<QLineEdit>(&editor, "ModelCode")->clear();
    MessageScript script;
    // With no model code the editor only shows this message and opens no pick.
    script.expect(QStringLiteral("모델명을 먼저 선택하셔야 조회 하실수 있슴니다 "));
    editor.LGradeNameMouseDown();
}

void TestOnCarIn::carNamePick_data()
{
    QTest::addColumn<QString>("typed");
    // An empty act leaves the pick alone; when nothing matches, the name pick closes itself after
    // the message.
    QTest::addColumn<QString>("act"); // on the name pick: "pick", "cancel", or nothing (it closes itself)
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("picks");
    QTest::addColumn<QString>("carName");
    QTest::addColumn<QString>("modelName");
    const QString name = QStringLiteral("등록증차명조회");
    QTest::newRow("found: the row, then the model pick, nothing said")
        << "온카시험"
        << "pick"
        << "" << QStringList{name, QStringLiteral("세부모델조회")} << "온카시험차"
        << "시험차 1.6";
    QTest::newRow("nothing found: said, the name emptied")
        << "없는등록명"
        << ""
        << "확인하시고 다시한번 입력하세요, !!\r\r조합에 연락하세요.." << QStringList{name} << ""
        << "";
    QTest::newRow("cancelled: nothing said, the name emptied") << "온카시험"
                                                               << "cancel"
                                                               << "" << QStringList{name} << ""
                                                               << "";
}

void TestOnCarIn::carNamePick()
{
    QFETCH(QString, typed);
    QFETCH(QString, act);
    QFETCH(QString, message);
    QFETCH(QStringList, picks);
    QFETCH(QString, carName);
    QFETCH(QString, modelName);
    TFrmOnCarIn editor(TestDealer::dealer());
    c<QLineEdit>(&editor, "CarName")->setText(typed);
    QStringList shown;
    std::unique_ptr<ModalHelper> modelPick;
    ModalHelper namePick([&](QWidget *modal) {
        auto *seek = qobject_cast<TFrmSeek *>(modal);
        if (!seek)
            return;
        shown << seek->windowTitle();
        if (act == QLatin1String("cancel")) {
            seek->BtnExitClick();
        } else if (act == QLatin1String("pick")) {
            // The model pick opens only after the name pick applies, so its helper is made inside
            // the first callback; it captures shown by reference to record the second title.
            modelPick = std::make_unique<ModalHelper>([&shown](QWidget *next) {
                if (auto *model = qobject_cast<TFrmSeek *>(next)) {
                    shown << model->windowTitle();
                    model->BtnApplyClick();
                }
            });
            // Applying the name pick fills the car name, code and displacement from the
            // registration row, then raises the model pick caught above.
            seek->BtnApplyClick();
        }
    });
    {
        MessageScript script;
        if (!message.isEmpty())
            script.expect(message);
        editor.LCarNameMouseDown();
    }
    QCOMPARE(shown, picks);
    QCOMPARE(c<QLineEdit>(&editor, "CarName")->text(), carName);
    // Code and displacement are set only when a name was kept; a cancelled or failed pick leaves
    // all of them empty.
    QCOMPARE(c<QLineEdit>(&editor, "CarCode")->text(),
             carName.isEmpty() ? QString() : QStringLiteral("9201"));
    // The displacement may be shown with separators, so they are removed before comparing to 1591.
    QCOMPARE(c<QLineEdit>(&editor, "Numcc")->text().remove(QLatin1Char(',')),
             carName.isEmpty() ? QString() : QStringLiteral("1591"));
    QCOMPARE(c<QLineEdit>(&editor, "ModelName")->text(), modelName);
}

// --- the openers' values ---

void TestOnCarIn::openerValues()
{
    const QVariantHash car =
        record({{"CarName", "등록차"}, {"FrameNo", "KMHZO000000000001"}, {"State", "제시(상사)"}});
    const QVariantHash row = listing({{"GoodNo", car.value("GoodNo")}, {"CarName", "광고차"}});
    // This dealer's older lookup of the car; the newest lookup of all is another dealer's car.
    m_fx.rows->insertRow(
        QStringLiteral("TBL_JH_WonbuRec"),
        {{"ShopNo", kShop}, {"Vin", "KMHZO000000000001"}, {"Km", 41000}, {"InDate", "2026-01-01 10:00:00"}});
    m_fx.rows->insertRow(
        QStringLiteral("TBL_JH_WonbuRec"),
        {{"ShopNo", kShop}, {"OldCarNo", kPlate}, {"Km", 30000}, {"InDate", "2025-01-01 10:00:00"}});
    m_fx.rows->insertRow(
        QStringLiteral("TBL_JH_WonbuRec"),
        {{"ShopNo", kOther}, {"OldCarNo", "99허9999"}, {"Km", 5}, {"InDate", "2026-04-01 10:00:00"}});
    const QHash<QString, QString> values = editorValues(row, car);
    // Where listing and record disagree on CarName the listing's value is used; the state and base
    // number come from the record.
    QCOMPARE(values.value("CarName"), QStringLiteral("광고차")); // the listing's value wins
    QCOMPARE(values.value("sState"), QStringLiteral("제시(상사)"));
    QCOMPARE(values.value("BaseNo"), QStringLiteral("1"));
    // WKm is expected from this shop's lookup with 41000, not the other shop's later lookup of a
    // different plate.
    QCOMPARE(values.value("WKm"), QStringLiteral("41000"));
    QCOMPARE(values.value("DemoAmt"), QStringLiteral("1500"));
    // By the listing number when the record number is not known.
    const auto byListing =
        ReadListingEditorValues(row.value("DemoNo").toString(), QString(), TestDealer::dealer());
    QVERIFY(!byListing); // the record does not carry the listing number yet
    TestDb::exec(*m_fx.admin, QStringLiteral("UPDATE TBL_JH_DemoMaster SET DemoNo = :D WHERE GoodNo = :G"),
                 {{"D", row.value("DemoNo")}, {"G", car.value("GoodNo")}});
    const auto found =
        ReadListingEditorValues(row.value("DemoNo").toString(), QString(), TestDealer::dealer());
    QVERIFY(found);
    QCOMPARE(found->value("GoodNo"), car.value("GoodNo").toString());
}

void TestOnCarIn::openerValuesRefused_data()
{
    QTest::addColumn<QString>("listingShop");
    QTest::addColumn<QString>("demoType");
    QTest::addColumn<bool>("withRecord");
    QTest::newRow("another dealer's listing") << kOther << "광고제시" << true;
    QTest::newRow("a sold listing") << kShop << "팔린매물" << true;
    QTest::newRow("no car record") << kShop << "광고제시" << false;
}

void TestOnCarIn::openerValuesRefused()
{
    QFETCH(QString, listingShop);
    QFETCH(QString, demoType);
    QFETCH(bool, withRecord);
    // Without a record the listing points at a GoodNo with no row inserted for it.
    const QVariantHash car = withRecord ? record() : QVariantHash{{"GoodNo", 999999}};
    const QVariantHash row =
        listing({{"ShopNo", listingShop}, {"DemoType", demoType}, {"GoodNo", car.value("GoodNo")}});
    // Each case must yield no values: another shop's listing, a sold listing, or a missing car
    // record.
    QVERIFY(!ReadListingEditorValues(row.value("DemoNo").toString(), car.value("GoodNo").toString(),
                                     TestDealer::dealer()));
}

void TestOnCarIn::openPhotoSaveFillsAndShowsModally()
{
    QString seenCarName;
    QString seenClass;
    // Records the modal's class and car name, then rejects it, so OpenPhotoSave returns only after
    // the dialog closes.
    ModalHelper close([&](QWidget *modal) {
        seenClass = QString::fromLatin1(modal->metaObject()->className());
        seenCarName = c<QLineEdit>(modal, "CarName")->text();
        static_cast<QDialog *>(modal)->reject();
    });
    const int result =
        OpenPhotoSave(m_main.get(), TestDealer::dealer(), {{"CarName", "광고차"}, {"DemoNo", "1"}});
    QVERIFY(close.ran());
    QCOMPARE(seenClass, QStringLiteral("TFrmPhotoSave"));
    QCOMPARE(seenCarName, QStringLiteral("광고차"));
    // A rejected dialog makes OpenPhotoSave return 0.
    QCOMPARE(result, 0);
}

QTEST_MAIN(TestOnCarIn)
#include "tst_oncarin.moc"
