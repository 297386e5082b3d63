/*
 * Exercises the inspection entry window TFrmCarCheckIn_2020 end to end. Each test finds controls
 * by object name, sets them and clicks buttons, then checks the database rows and HTTP requests
 * that result. initTestCase opens admin connections, seeds common codes into groups 900 to 999,
 * starts the service harness and installs a photo picker that returns m_picked. init logs in
 * dealer kShop with a fresh photo folder and a car row to link, and cleanup deletes the window and
 * every row stored for kShop. Message boxes are answered by MessageScript, and the exchange window
 * is handled inside ModalHelper callbacks.
 */
#include "app/FormRegistry.h"
#include "app/UMain.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "inspection/CarCheckFields.h"
#include "inspection/CarCheckPanel.h"
#include "inspection/UCarCheckIn_2020.h"
#include "inspection/UCarCheckSend.h"
#include "lib/FormRoutines.h"
#include "platform/AppConfig.h"
#include "platform/Http.h"
#include "support/LedgerStandIn.h"
#include "support/MainWindowFixture.h"
#include "support/MessageScript.h"
#include "support/ModalHelper.h"
#include "support/ServiceHarness.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"
#include "support/WindowKit.h"
#include "widgets/ComboBox.h"
#include "widgets/Control.h"
#include "widgets/Image.h"
#include "widgets/MaskEdit.h"
#include "widgets/MemoEdit.h"

#include <QApplication>
#include <QDir>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

// The inspection entry window driven by object name: its small handlers, the hand-off to the
// exchange window, the record save with its photo upload and car-record link, and the valuation.
class TestCarCheckIn : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase once before the first test function and cleanupTestCase once after
    // the last; init and cleanup wrap every test function and every data row of it.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // Each name_data slot builds the rows its namesake reads with QFETCH; the test function then
    // runs once per row.
    void argumentsNameControls_data();
    void argumentsNameControls();
    void transmissionItems_data();
    void transmissionItems();
    void recallAndInsurer();
    void labelsClearOfTheirCombos();
    void association45HasNoSave();
    void enterMovesOn();
    void agencyMapIsReadOnly();
    void panelClickMarksTheButton_data();
    void panelClickMarksTheButton();
    void photoAddAndRemove();
    void handOffToExchangeWindow_data();
    void handOffToExchangeWindow();
    void handOffCopiesEveryEdit();

    void saveRefusals_data();
    void saveRefusals();
    void saveStoresTheRecord();
    void savePostsThePhotos_data();
    void savePostsThePhotos();
    void cancelledSaveKeepsThePhotos();
    void failedSaveKeepsThePhotos_data();
    void failedSaveKeepsThePhotos();
    void photoFailureKeepsTheLink();
    void unwritablePhotoFolder();
    void carRecordFailureSaysWhatWasStored();
    void databaseFailureKeepsTheWindow_data();
    void databaseFailureKeepsTheWindow();
    void storedRecordShownAndRenumbered();
    void valuationOffer_data();
    void valuationOffer();
    void exitRunsTheLedgerSearch();

    void valuationNeedsAStoredRecord();
    void valuationRequiredFields_data();
    void valuationRequiredFields();
    void valuationTotal_data();
    void valuationTotal();
    void valuationSaveStoresAll();
    void valuationAmountNotANumber();
    void valuationDelete_data();
    void valuationDelete();

private:
    // openWindow shows a window with its hidden keys set, fillRecord writes a record that passes
    // every save check, and writePhoto makes a small image file for the picker to hand back.
    TFrmCarCheckIn_2020 *openWindow(const QString &tableGbn = {});
    void fillRecord(TFrmCarCheckIn_2020 *w, const QString &carCheckNo = QStringLiteral("2612100001"));
    QString writePhoto(const char *format, const QString &name);

    // Admin connections opened once in initTestCase: m_carCheck for the inspection and valuation
    // tables, m_gov for the dealer and car tables, m_codes for the common codes.
    std::unique_ptr<SqlConnection> m_carCheck;
    std::unique_ptr<SqlConnection> m_gov;
    std::unique_ptr<SqlConnection> m_codes;
    // The common code rows live for the whole test case; the car rows are rebuilt in each init and
    // released in cleanup.
    std::unique_ptr<TestDb::Rows> m_codeRows;
    std::unique_ptr<TestDb::Rows> m_carRows;
    // Local HTTP service the window posts to; each init clears its scenario so a failure forced by
    // one test does not reach the next.
    ServiceHarness m_services;
    // The photo folder is recreated per test so a test can assert it is empty; m_files holds the
    // source images and lives for the whole run.
    std::unique_ptr<QTemporaryDir> m_photos;
    QTemporaryDir m_files;
    // What the installed photo picker returns; an empty string stands for a cancelled dialog.
    QString m_picked;
};

namespace {
// kShop is the logged-in dealer's shop number and the key every cleanup delete uses; kBaseNo is
// the ledger number put into the window and the car row.
const QString kShop = QStringLiteral("9733");
const QString kBaseNo = QStringLiteral("88001");

// Looks a control up by object name among all descendants and logs the name when nothing matches,
// so a renamed control shows in the output; the caller then gets null.
template<typename T> T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QLatin1String(name));
    if (!c)
        qWarning("no control %s", name);
    return c;
}

// Shown text of a combo box, which is empty when the current item is blank or no item is current.
QString comboText(QWidget *w, const char *name)
{
    return child<QComboBox>(w, name)->currentText();
}

// Selects the item with this exact text, then emits activated by hand, because setCurrentIndex
// alone does not emit activated and handlers tied to a user pick would not run. A text not in the
// list fails the test, though QVERIFY2 returns only from this helper.
void choose(QWidget *w, const char *name, const QString &text)
{
    auto *combo = child<QComboBox>(w, name);
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, name);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Sets a line edit's text directly with no keystrokes, so key handlers such as the valuation total
// do not run.
void setText(QWidget *w, const char *name, const QString &text)
{
    child<QLineEdit>(w, name)->setText(text);
}

// Fetches what the harness recorded for the car check upload, either the whole log or one part:
// part "upFile1" asks for /carcheck/received/upFile1. A failed request yields a "(failed: …)" text
// so a comparison fails with the reason visible.
QString received(ServiceHarness &s, const QString &part = {})
{
    const Http::Result r = Http::get(
        s.url(QStringLiteral("/carcheck/received") + (part.isEmpty() ? QString() : QLatin1Char('/') + part)));
    return r.ok ? QString::fromUtf8(r.body) : QStringLiteral("(failed: %1)").arg(r.error);
}

// Newest direct record of kShop, ordered by InDate then Seq, as a column-to-value hash; an empty
// hash means nothing was stored, which the refusal tests check with isEmpty.
QVariantHash storedRecord(SqlConnection &c)
{
    SqlQuery q(c,
               QStringLiteral(
                   "SELECT * FROM TBL_CarCheck_Direct_2018 WHERE ShopNo = :S ORDER BY InDate DESC, Seq DESC"),
               {{QStringLiteral("S"), kShop}});
    q.open();
    QVariantHash row;
    if (q.isEmpty())
        return row;
    for (const QString &f : q.fieldNames())
        row.insert(f, q.value(f));
    return row;
}
} // namespace

namespace {
// A stored dealer record (and, for tableGbn "0", a station record) for the valuation.
void storeRecord(SqlConnection &c, const QString &tableGbn)
{
    // Kind "0" selects the station table and any other value the dealer table. The fixed number
    // 2612100001 is fillRecord's default, so the window and the stored row agree.
    const QString table = tableGbn == QLatin1String("0") ? QStringLiteral("TBL_CarCheck_2018")
                                                         : QStringLiteral("TBL_CarCheck_Direct_2018");
    TestDb::exec(c,
                 QStringLiteral("INSERT INTO %1 (BaseNo, ShopNo, CarCheckNo, OldCarNo, CompanyCode) "
                                "VALUES (:B, :S, '2612100001', '12가3456', 0)")
                     .arg(table),
                 {{QStringLiteral("B"), kBaseNo}, {QStringLiteral("S"), kShop}});
}
} // namespace

// Without a test database QSKIP skips the whole test case here, before any connection is opened.
void TestCarCheckIn::initTestCase()
{
    QString why;
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
    m_carCheck = TestDb::admin(QStringLiteral("CarCheck"));
    m_gov = TestDb::admin(QStringLiteral("VXDATA"));
    m_codes = TestDb::admin(QStringLiteral("QUORVEN"));
    // Rows a crashed run may have left.
    TestDb::exec(*m_codes,
                 QStringLiteral("DELETE FROM TBL_CommonCode WHERE CodeGroupNo BETWEEN 900 AND 999"));
    TestDb::exec(*m_gov, QStringLiteral("DELETE FROM TBL_JH_DemoMaster WHERE ShopNo = :S"),
                 {{QStringLiteral("S"), kShop}});
    m_codeRows = std::make_unique<TestDb::Rows>(*m_codes);
    // Codes of groups 003, 010 and 014 in list order. Each lands in CodeGroupNo 900 plus its
    // group, e.g. "014" in 914, inside the range the delete above clears. ListSeq counts 1 to 8,
    // so each group keeps the order written here.
    const QList<QStringList> codes{{"003", "01", "흰색"},     {"003", "02", "검정"},
                                   {"010", "01", "오토"},     {"010", "02", "수동"},
                                   {"010", "03", "세미오토"}, {"014", "301", "가보험"},
                                   {"014", "302", "나보험"},  {"014", "303", "다보험"}};
    int seq = 0;
    for (const QStringList &c : codes)
        m_codeRows->insertRow(QStringLiteral("TBL_CommonCode"), {{"GroupCode", c[0]},
                                                                 {"CodeGroupNo", 900 + c[0].toInt()},
                                                                 {"CodeNo", c[1]},
                                                                 {"CodeName", c[2]},
                                                                 {"ListSeq", ++seq},
                                                                 {"UseYn", "Y"}});
    // The harness must be running before any init calls applyToConfig.
    QVERIFY2(m_services.start(), qPrintable(m_services.error()));
    // The picker reads m_picked when it is called, so a test sets m_picked just before the click
    // that opens the dialog.
    TFrmCarCheckIn_2020::SetPhotoPicker([this](QWidget *, const QString &) { return m_picked; });
}

void TestCarCheckIn::init()
{
    // Points the program's configuration at the harness again and clears any scenario before each
    // test.
    m_services.applyToConfig();
    QVERIFY(m_services.setScenario({}));
    // The context is reset and the shop name set before login, so the dealer carries the name the
    // save stores as ShopName.
    ResetContext();
    TestDealer::dealer().shopName = QStringLiteral("시험상사");
    QVERIFY(TestDealer::login({.shop = kShop}));
    // A fresh folder for each test; the old QTemporaryDir removes its folder and files when it is
    // replaced.
    m_photos = std::make_unique<QTemporaryDir>();
    TFrmCarCheckIn_2020::SetPhotoFolder(m_photos->path());
    m_picked.clear();
    m_carRows = std::make_unique<TestDb::Rows>(*m_gov);
    // The inspection procedures store records of the association's own dealers only.
    m_carRows->insertRow(QStringLiteral("TBL_JH_ShopInfo"), {{"ShopNo", kShop}, {"GovNo", "80"}});
    // The car row starts with a null CarCheckNo and CarCheckDay, so a test can tell whether a save
    // linked the inspection to it.
    m_carRows->insertRow(QStringLiteral("TBL_JH_DemoMaster"), {{"GovNo", "80"},
                                                               {"ShopNo", kShop},
                                                               {"BaseNo", kBaseNo.toInt()},
                                                               {"State", QStringLiteral("제시(상사)")},
                                                               {"CarCheckNo", QVariant()},
                                                               {"CarCheckDay", QVariant()}});
}

void TestCarCheckIn::cleanup()
{
    // Tests that saw the window close find FrmCarCheckIn_2020 already null, and deleting null does
    // nothing.
    delete FrmCarCheckIn_2020;
    m_carRows.reset();
    delete DM;
    DM = nullptr;
    if (!m_carCheck)
        return;
    // Both kinds of inspection and valuation table are cleared for kShop, so each test starts with
    // no stored record.
    for (const char *t : {"TBL_CarCheck_2018", "TBL_CarCheck_Direct_2018", "TBL_CarCheck_Invest",
                          "TBL_CarCheck_Invest_Direct"})
        TestDb::exec(*m_carCheck, QStringLiteral("DELETE FROM %1 WHERE ShopNo = :S").arg(QLatin1String(t)),
                     {{QStringLiteral("S"), kShop}});
    TestDb::exec(*m_gov, QStringLiteral("DELETE FROM TBL_JH_DemoMaster WHERE ShopNo = :S"),
                 {{QStringLiteral("S"), kShop}});
}

void TestCarCheckIn::cleanupTestCase()
{
    // The static picker captures this, so clearing it keeps it from outliving the test object.
    m_codeRows.reset();
    TFrmCarCheckIn_2020::SetPhotoPicker(nullptr);
    TFrmCarCheckIn_2020::SetPhotoFolder(QString());
}

// An empty tableGbn is a new entry, "1" a dealer's stored record and "0" a station record,
// matching storeRecord's choice of table. The hidden keys are set before show, and the window is
// left for cleanup to delete.
TFrmCarCheckIn_2020 *TestCarCheckIn::openWindow(const QString &tableGbn)
{
    auto *w = new TFrmCarCheckIn_2020(TestDealer::dealer());
    setText(w, "TableGbn", tableGbn);
    setText(w, "BaseNo", kBaseNo);
    setText(w, "ShopBaseNo", kBaseNo);
    setText(w, "Ver", QStringLiteral("2018"));
    w->show();
    return w;
}

// Fills every field the save checks with valid values, so a test can break one field at a time; Km
// is typed with a thousands comma and stored as 68500.
void TestCarCheckIn::fillRecord(TFrmCarCheckIn_2020 *w, const QString &carCheckNo)
{
    setText(w, "CompanyName", QStringLiteral("시험점검장"));
    setText(w, "CarCheckNo", carCheckNo);
    setText(w, "CarCheckDay", QStringLiteral("20261210"));
    setText(w, "WorkNo", QStringLiteral("123-45-67890"));
    setText(w, "OldCarNo", QStringLiteral("12가3456"));
    setText(w, "FirstDay", QStringLiteral("20190315"));
    setText(w, "MotorForm", QStringLiteral("G4NA"));
    setText(w, "CarKind", QStringLiteral("승용"));
    setText(w, "Km", QStringLiteral("68,500"));
}

// Writes a 64×48 solid image in the given format into m_files, outside the photo folder, so checks
// on the photo folder see only files the window wrote.
QString TestCarCheckIn::writePhoto(const char *format, const QString &name)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    const QString path = m_files.filePath(name);
    image.save(path, format);
    return path;
}

// ---- small handlers ----

void TestCarCheckIn::transmissionItems_data()
{
    QTest::addColumn<QString>("action"); // an AutoGbn item or a button
    QTest::addColumn<QStringList>("automatic");
    QTest::addColumn<QStringList>("manual");
    // Blank lists match the three automatic and four manual combos read in the test.
    const QStringList blankAuto{"", "", ""}, blankManual{"", "", "", ""};
    const QStringList firstAuto{"없음", "적정", "양호"}, firstManual{"없음", "양호", "적정", "양호"};
    // Choosing the manual item fills the manual combos with their first values and blanks the
    // automatic ones; either automatic item does the reverse.
    QTest::newRow("수동") << "수동" << blankAuto << firstManual;
    QTest::newRow("오토") << "오토" << firstAuto << blankManual;
    QTest::newRow("세미오토") << "세미오토" << firstAuto << blankManual;
    QTest::newRow("자동 초기화") << "BtnATReFresh" << firstAuto << blankManual;
    QTest::newRow("수동 초기화") << "BtnMTReFresh" << blankAuto << firstManual;
    // The automatic clear button blanks its own combos but leaves the manual values that
    // BtnMTReFreshClick put there.
    QTest::newRow("자동 내용삭제") << "BtnATClear" << blankAuto << firstManual;
    QTest::newRow("수동 내용삭제") << "BtnMTClear" << blankAuto << blankManual;
}

void TestCarCheckIn::transmissionItems()
{
    QFETCH(QString, action);
    QFETCH(QStringList, automatic);
    QFETCH(QStringList, manual);
    TFrmCarCheckIn_2020 *w = openWindow();
    w->BtnMTReFreshClick(); // the manual items set, the automatic ones blank
    // An action starting with "Btn" is a button object name; anything else is an AutoGbn item
    // text.
    if (action.startsWith(QLatin1String("Btn"))) {
        if (!click(w, action.toLatin1().constData()))
            return;
    } else {
        choose(w, "AutoGbn", action);
    }
    // The combos are read in a fixed order, so the list comparison also checks which combo holds
    // which value.
    QStringList a, m;
    for (const char *n : {"ATOilleak", "ATOilVolumeSate", "ATRunState"})
        a.append(comboText(w, n));
    for (const char *n : {"MTOilleak", "MTDevice", "MTOilVolumeSate", "MTRunState"})
        m.append(comboText(w, n));
    QCOMPARE(a, automatic);
    QCOMPARE(m, manual);
}

void TestCarCheckIn::recallAndInsurer()
{
    TFrmCarCheckIn_2020 *w = openWindow();
    // Picking the same recall target a second time leaves the fulfilment choice in place, while
    // "해당없음" clears it.
    choose(w, "RecallTarget", QStringLiteral("해당"));
    choose(w, "RecallFulfill", QStringLiteral("미이행"));
    choose(w, "RecallTarget", QStringLiteral("해당"));
    QCOMPARE(comboText(w, "RecallFulfill"), QStringLiteral("미이행"));
    choose(w, "RecallTarget", QStringLiteral("해당없음"));
    QCOMPARE(comboText(w, "RecallFulfill"), QString());

    // An empty first item, then the insurers of group 014 in their order, names and codes in step.
    choose(w, "InsureName", QStringLiteral("다보험"));
    // Index 3 because item 0 is empty and codes 301, 302 and 303 follow in ListSeq order.
    QCOMPARE(child<QComboBox>(w, "InsureName")->currentIndex(), 3);
    QCOMPARE(comboText(w, "InsureCode"), QStringLiteral("303"));
    // Moving the code combo to index 1 moves the name combo to the matching first insurer.
    child<QComboBox>(w, "InsureCode")->setCurrentIndex(1);
    QCOMPARE(comboText(w, "InsureName"), QStringLiteral("가보험"));
    // AutoGbn holds the three group 010 codes and no blank item; Color starts with the first group
    // 003 code, so its item 1 is the second code.
    QCOMPARE(child<QComboBox>(w, "AutoGbn")->count(), 3);
    QCOMPARE(child<QComboBox>(w, "Color")->itemText(1), QStringLiteral("검정"));
}

// On the entry page every label keeps its text as far from the combo box it names as the window's other
// pairs do, the longest texts too.
void TestCarCheckIn::labelsClearOfTheirCombos()
{
    TFrmCarCheckIn_2020 *w = openWindow();
    auto *page = child<QWidget>(w, "TabSheet1");
    const QList<QComboBox *> combos = page->findChildren<QComboBox *>();
    QStringList close;
    for (const QLabel *label : page->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(w) || label->text().isEmpty())
            continue;
        // textEnd is where the drawn text ends: the label's x, plus the contents inset, plus the
        // text's pixel width.
        const int textEnd =
            label->x() + label->contentsRect().left() + label->fontMetrics().horizontalAdvance(label->text());
        // A combo counts as the label's partner when it has the same parent and top and starts at
        // most 4 px right of the label's right edge.
        for (const QComboBox *combo : combos) {
            const bool named = combo->parentWidget() == label->parentWidget() && combo->y() == label->y() &&
                               combo->x() >= label->geometry().right() &&
                               combo->x() - label->geometry().right() <= 4;
            // Example: a label at x 10 with no inset and 60 px of text ends at 70; a partner at 75
            // is 5 px away, under 8, and is reported.
            if (named && combo->isVisibleTo(w) && combo->x() - textEnd < 8)
                close << QStringLiteral("%1 \"%2\": %3 px from %4")
                             .arg(label->objectName(), label->text())
                             .arg(combo->x() - textEnd)
                             .arg(combo->objectName());
        }
    }
    // All offending pairs are listed together in one failure message.
    QVERIFY2(close.isEmpty(), qPrintable(close.join(QLatin1Char('\n'))));
}

void TestCarCheckIn::association45HasNoSave()
{
    // The association number is set before the window is built.
    TestDealer::dealer().govNo = QStringLiteral("45");
    TFrmCarCheckIn_2020 *w = openWindow(QStringLiteral("0"));
    // isVisible needs the button and all its parents shown, while isHidden only asks whether the
    // widget itself was hidden, so the valuation save passes even when its page is not current.
    QVERIFY(!child<QPushButton>(w, "BtnSave")->isVisible());
    QVERIFY(!child<QPushButton>(w, "BtnInvestSave")->isHidden());
}

void TestCarCheckIn::argumentsNameControls_data()
{
    // names is a control-name table; setBySave lists names the save fills itself, which must have
    // no control; className is the class every other control must inherit.
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("setBySave");
    QTest::addColumn<QByteArray>("className");
    QTest::newRow("record save") << CarCheckFields::DirectSaveParams()
                                 << QStringList{"DirectGbn",  "ShopNo",     "ShopName", "EmpNo",
                                                "EmpName",    "JesiYN",     "InAmtGbn", "InAmt",
                                                "CarKindGbn", "AutoGbnEtc", "SaveGbn"}
                                 << QByteArray("QWidget");
    QTest::newRow("valuation save") << CarCheckFields::InvestSaveParams() << QStringList{"ShopNo", "PrgGbn"}
                                    << QByteArray("QWidget");
    QTest::newRow("valuation amounts")
        << CarCheckFields::InvestAmounts() << QStringList{} << QByteArray("QLineEdit");
    // Panel names are copied from the panel's own table, so this row follows any change to it.
    QStringList panel;
    for (const CarCheckPanel::Button &b : CarCheckPanel::PanelButtons())
        panel << QLatin1String(b.name);
    QTest::newRow("panel buttons") << panel << QStringList{} << QByteArray("QToolButton");
}

// The save, the valuation and the panel map read the controls named in their tables: every name
// but those the save fills itself has its control.
void TestCarCheckIn::argumentsNameControls()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, setBySave);
    QFETCH(QByteArray, className);
    // Built on the stack and never shown; only its child names matter here.
    TFrmCarCheckIn_2020 w(TestDealer::dealer());
    for (const QString &name : names) {
        const QWidget *control = Controls::find(&w, name);
        if (setBySave.contains(name)) {
            // A control under such a name would hold a value the save overwrites.
            QVERIFY2(!control, qPrintable(name + QStringLiteral(" has a control the save does not read")));
            continue;
        }
        QVERIFY2(control && control->inherits(className.constData()), qPrintable(name));
    }
}

void TestCarCheckIn::enterMovesOn()
{
    TFrmCarCheckIn_2020 *w = openWindow();
    // Key events need an active window, so the test waits for activation before typing.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    auto *memo = child<MemoEdit>(w, "Etc");
    memo->setFocus();
    QTest::keyClicks(memo, QStringLiteral("line"));
    // Return in the remarks memo is consumed without adding a line and passes focus on.
    QTest::keyClick(memo, Qt::Key_Return);
    QCOMPARE(memo->text(), QStringLiteral("line")); // no line break in the remarks
    QVERIFY(!memo->hasFocus());
    auto *name = child<QLineEdit>(w, "CompanyName");
    name->setFocus();
    // Key_Enter is the keypad key, unlike Key_Return above; it too moves focus off the line edit.
    QTest::keyClick(name, Qt::Key_Enter);
    QVERIFY(QApplication::focusWidget() && QApplication::focusWidget() != name);
}

void TestCarCheckIn::panelClickMarksTheButton_data()
{
    // rightEdge marks the parts whose mark list opens at one shared column rather than at the
    // part's own x.
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("rightEdge");
    QTest::newRow("left side") << "SBL2" << false;
    QTest::newRow("right edge SBR31") << "SBR31" << true;
    QTest::newRow("right edge SBR8") << "SBR8" << true;
}

// A click on a body part opens the mark list beside it (the right edge's parts at one column) and
// the chosen mark's letter becomes the part's caption.
void TestCarCheckIn::panelClickMarksTheButton()
{
    QFETCH(QString, button);
    QFETCH(bool, rightEdge);
    std::unique_ptr<TFrmCarCheckIn_2020> w(openWindow());
    auto *part = w->findChild<QToolButton *>(button);
    auto *list = w->findChild<QListWidget *>(QStringLiteral("LBKind"));
    QVERIFY(part && list);
    // The shared column is SBR142's x plus 14; the precondition makes the two expected positions
    // differ, so the check can tell them apart.
    const int column = w->findChild<QToolButton *>(QStringLiteral("SBR142"))->x() + 14;
    QVERIFY(part->x() != column);
    part->click();
    QVERIFY(list->isVisible());
    QCOMPARE(list->x(), rightEdge ? column : part->x());
    // SBName receives the clicked part's object name.
    QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("SBName"))->text(), button);
    list->setCurrentRow(1); // "W: 판금,용접"
    // setCurrentRow does not emit itemClicked, so the click is emitted by hand.
    emit list->itemClicked(list->currentItem());
    QVERIFY(!list->isVisible());
    QCOMPARE(part->text(), QStringLiteral("W"));
}

void TestCarCheckIn::agencyMapIsReadOnly()
{
    // Kind "3" must show the map read-only with its marks as labels; kind "1" keeps the buttons
    // live and adds no labels.
    for (const QString &kind : {QStringLiteral("3"), QStringLiteral("1")}) {
        auto *w = new TFrmCarCheckIn_2020(TestDealer::dealer());
        setText(w, "TableGbn", kind);
        setText(w, "CarCheckPosition", QStringLiteral("20,21,40,"));
        setText(w, "CarCheckSymbol", QStringLiteral("A,X,W,"));
        // The detail string is applied before show.
        w->SetCarCheckString(QStringLiteral("SBL2X,"), QStringLiteral("DetailCarCheck"));
        w->show();
        const bool agency = kind == QLatin1String("3");
        QCOMPARE(child<QToolButton>(w, "SBL2")->isEnabled(), !agency);
        QCOMPARE(child<QPushButton>(w, "BtnCancel")->isEnabled(), !agency);
        // Mark labels are found by the LMark name prefix inside GBCarcheck.
        const QList<QLabel *> marks =
            child<QWidget>(w, "GBCarcheck")->findChildren<QLabel *>(QRegularExpression("^LMark"));
        QCOMPARE(marks.size(), agency ? 3 : 0);
        if (agency) {
            // The expected rectangles fit twenty 25×23 cells per row counted from 1: position 20
            // sits at x 19×25 = 475 on row 0, and position 21 wraps to x 0, y 23.
            QCOMPARE(marks.at(0)->geometry(), QRect(475, 0, 25, 23));
            QCOMPARE(marks.at(1)->text(), QStringLiteral("X"));
            QCOMPARE(marks.at(1)->geometry(), QRect(0, 23, 25, 23));
        }
        // Each window is deleted inside the loop before the next kind is built.
        delete w;
    }
}

void TestCarCheckIn::photoAddAndRemove()
{
    TFrmCarCheckIn_2020 *w = openWindow();
    auto *front = child<Image>(w, "Img_1");
    // PC1 is switched to its second page before picking.
    w->findChild<QTabWidget *>(QStringLiteral("PC1"))->setCurrentIndex(1);
    m_picked = writePhoto("JPEG", QStringLiteral("front.jpg"));
    if (!click(w, "PhotoSeekF"))
        return;
    QVERIFY(front->hasPicture());
    // PhotoFDir records the picked file's path.
    QCOMPARE(child<QLineEdit>(w, "PhotoFDir")->text(), m_picked);
    // A double click on a filled picture takes the picture off.
    QTest::mouseDClick(front, Qt::LeftButton);
    QVERIFY(!front->hasPicture());
    // On an empty picture a double click picks a photo; a cancelled dialog leaves it empty.
    m_picked.clear();
    QTest::mouseDClick(front, Qt::LeftButton);
    QVERIFY(!front->hasPicture());
    // A bitmap is accepted as well. Double clicking the empty rear picture fills it and puts the
    // file's path into PhotoBDir.
    m_picked = writePhoto("BMP", QStringLiteral("rear.bmp"));
    QTest::mouseDClick(child<Image>(w, "Img_2"), Qt::LeftButton);
    QVERIFY(child<Image>(w, "Img_2")->hasPicture());
    QCOMPARE(child<QLineEdit>(w, "PhotoBDir")->text(), m_picked);
    // The dialog's filter lists upper-case patterns for both formats.
    QVERIFY(TFrmCarCheckIn_2020::PhotoFilter().contains(QLatin1String("*.JPG")));
    QVERIFY(TFrmCarCheckIn_2020::PhotoFilter().contains(QLatin1String("*.BMP")));
}

void TestCarCheckIn::handOffToExchangeWindow_data()
{
    // An empty investDay means the record was not valued; standardGbn is what the exchange window
    // must show, saveCaption the caption of its save button.
    QTest::addColumn<QString>("tableGbn");
    QTest::addColumn<QString>("investDay");
    QTest::addColumn<QString>("standardGbn");
    QTest::addColumn<QString>("saveCaption");
    QTest::newRow("stored record, valued") << "1"
                                           << "20261211"
                                           << "진단보증협회"
                                           << "수정";
    QTest::newRow("new entry, not valued") << ""
                                           << ""
                                           << ""
                                           << "저장";
}

void TestCarCheckIn::handOffToExchangeWindow()
{
    QFETCH(QString, tableGbn);
    QFETCH(QString, investDay);
    QFETCH(QString, standardGbn);
    QFETCH(QString, saveCaption);
    TFrmCarCheckIn_2020 *w = openWindow(tableGbn);
    fillRecord(w);
    choose(w, "AutoGbn", QStringLiteral("수동"));
    setText(w, "InvestDay", investDay);
    choose(w, "StandardGbn", QStringLiteral("진단보증협회"));
    QHash<QString, QString> seen;
    bool saveEnabled = true, sendEnabled = true;
    QString updCode;
    // ModalHelper calls this for every modal shown during the click, and anything but the exchange
    // window is skipped. The values are copied out here because the window is gone once BtnExit
    // closes it.
    ModalHelper helper([&](QWidget *modal) {
        auto *send = qobject_cast<TFrmCarcheckSend *>(modal);
        if (!send)
            return;
        for (const char *n : {"BaseNo", "ShopBaseNo", "CarCheckNo", "TableGbn", "EnginType", "StandardGbn",
                              "AutoGbn", "Km", "WorkNo", "Ver", "FirstDay", "CompanyCode"})
            seen.insert(QLatin1String(n), send->findChild<QLineEdit *>(QLatin1String(n))->text());
        saveEnabled = send->findChild<QPushButton *>(QStringLiteral("BtnSave"))->isEnabled();
        seen.insert(QStringLiteral("saveCaption"),
                    send->findChild<QPushButton *>(QStringLiteral("BtnSave"))->text());
        sendEnabled = send->findChild<QPushButton *>(QStringLiteral("BtnCarCheckSend"))->isEnabled();
        updCode = send->UpdCode();
        // Closing the exchange window lets the modal call inside BtnDataCheck return.
        QVERIFY(click(send, "BtnExit"));
    });
    if (!click(w, "BtnDataCheck"))
        return;
    QVERIFY(helper.ran());
    QVERIFY(!FrmCarcheckSend);
    QVERIFY(w->isVisible()); // the entry window stays open
    QCOMPARE(seen.value("BaseNo"), kBaseNo);
    QCOMPARE(seen.value("TableGbn"), tableGbn);
    QCOMPARE(seen.value("CarCheckNo"), QStringLiteral("2612100001"));
    QCOMPARE(seen.value("EnginType"), QStringLiteral("G4NA"));
    // Both rows choose a standard, but it arrives only for the stored, valued row; the new entry
    // expects it empty.
    QCOMPARE(seen.value("StandardGbn"), standardGbn);
    QCOMPARE(seen.value("AutoGbn"), QStringLiteral("수동"));
    QCOMPARE(seen.value("Km"), QStringLiteral("68,500"));
    QCOMPARE(seen.value("WorkNo"), QStringLiteral("123-45-67890"));
    QCOMPARE(seen.value("Ver"), QStringLiteral("2018"));
    QCOMPARE(seen.value("saveCaption"), saveCaption);
    QVERIFY(!saveEnabled);                      // only a fetch that finds a record enables the import
    QCOMPARE(sendEnabled, !tableGbn.isEmpty()); // a stored record can be sent
    // UpdCode is "N" in both rows.
    QCOMPARE(updCode, QStringLiteral("N"));
}

// Every edit the two forms share arrives under its own name, but the send state, which the send
// reads from the stored record.
void TestCarCheckIn::handOffCopiesEveryEdit()
{
    TFrmCarCheckIn_2020 *w = openWindow(QStringLiteral("1"));
    QHash<QString, QString> given;
    int n = 0;
    for (QLineEdit *edit : w->findChildren<QLineEdit *>()) {
        const QString name = edit->objectName();
        if (name.isEmpty() || name == QLatin1String("CheckSendYN"))
            continue;
        // Distinct values 20260101, 20260102 and so on, so a value copied into the wrong edit is
        // caught.
        edit->setText(QString::number(20260101 + n++)); // as the edit's mask and format show it
        given.insert(name, edit->text());
    }
    QHash<QString, QString> arrived;
    ModalHelper helper([&](QWidget *modal) {
        auto *send = qobject_cast<TFrmCarcheckSend *>(modal);
        if (!send)
            return;
        for (const QLineEdit *edit : send->findChildren<QLineEdit *>())
            arrived.insert(edit->objectName(), edit->text());
        QVERIFY(click(send, "BtnExit"));
    });
    if (!click(w, "BtnDataCheck"))
        return;
    QVERIFY(helper.ran());
    // Only names present in both windows are compared here.
    for (auto it = arrived.begin(); it != arrived.end(); ++it)
        if (given.contains(it.key()))
            QVERIFY2(it.value() == given.value(it.key()),
                     qPrintable(it.key() + QStringLiteral(": ") + it.value()));
    QVERIFY(!given.value("CarCheckNo").isEmpty());
    QCOMPARE(arrived.value("CarCheckNo"), given.value("CarCheckNo"));
    // MotorForm arrives under the name EnginType.
    QCOMPARE(arrived.value("EnginType"), given.value("MotorForm"));
    QCOMPARE(arrived.value("CheckSendYN"), QString());
}

// ---- record save ----

void TestCarCheckIn::saveRefusals_data()
{
    QTest::addColumn<QString>("tableGbn");
    QTest::addColumn<QStringList>("changes"); // name=value on the filled record, in this order
    // messagePart is a substring the shown message must contain; focus is the object name that
    // must hold focus after the refusal.
    QTest::addColumn<QString>("messagePart");
    QTest::addColumn<QString>("focus");
    const QString number = QStringLiteral("성능번호가 입력되지 않았습니다....");
    const QString path = QStringLiteral("를 쓸 수 없습니다");
    const QString workNo = QStringLiteral("점검장 사업자 번호를 확인");
    const QString insurer = QStringLiteral("보증보험사를 확인 선택");
    QTest::newRow("number blank") << "" << QStringList{"CarCheckNo=   "} << number << "CarCheckNo";
    QTest::newRow("number with slash") << "" << QStringList{"CarCheckNo=12/34"} << path << "CarCheckNo";
    // For a stored record the number "..12" gets past the earlier checks; the expected message
    // contains "_01.jpg", the ending of a front photo file name as the upload builds it.
    QTest::newRow("number with dots") << "1" << QStringList{"CarCheckNo=..12"} << "_01.jpg"
                                      << "CarCheckNo";
    QTest::newRow("number with backslash") << "" << QStringList{"CarCheckNo=12\\34"} << path << "CarCheckNo";
    QTest::newRow("business number with a gap")
        << "" << QStringList{"WorkNo=123-  -12345"} << workNo << "WorkNo";
    QTest::newRow("business number short") << "" << QStringList{"WorkNo=123-45-123"} << workNo << "WorkNo";
    QTest::newRow("insurer for a new entry")
        << "" << QStringList{"WarrantyType=보험사보증"} << insurer << "InsureName";
    // A dealer's earlier record skips the insurer check and meets the required fields.
    QTest::newRow("insurer not asked for an earlier record")
        << "1" << QStringList{"WarrantyType=보험사보증", "CompanyName="} << "점검장명을 입력해 주세요.."
        << "CompanyName";
    QTest::newRow("inspection day") << "" << QStringList{"CarCheckDay="} << "점검일을 입력해 주세요.."
                                    << "CarCheckDay";
    const QString after = QStringLiteral("에 오늘 이후의 날짜는 입력할 수 없습니다.");
    QTest::newRow("inspection day ahead")
        << "" << QStringList{"CarCheckDay=20991231"} << "점검일" + after << "CarCheckDay";
    QTest::newRow("inspection day not a date")
        << "" << QStringList{"CarCheckDay=20261232"} << "점검일에 올바른 날짜를 입력해 주세요."
        << "CarCheckDay";
    QTest::newRow("first registration ahead")
        << "" << QStringList{"FirstDay=20991231"} << "최초등록일" + after << "FirstDay";
    // Several faults: the first check in the save's order speaks.
    QTest::newRow("number before business number")
        << "" << QStringList{"CarCheckNo=", "WorkNo=123-45-1"} << number << "CarCheckNo";
    QTest::newRow("business number before insurer")
        << "" << QStringList{"WorkNo=123-45-1", "WarrantyType=보험사보증"} << workNo << "WorkNo";
    QTest::newRow("insurer before required fields")
        << "" << QStringList{"WarrantyType=보험사보증", "CompanyName="} << insurer << "InsureName";
    // With both fields blank the company name is asked for first.
    QTest::newRow("required fields in creation order")
        << "" << QStringList{"CarCheckDay=", "CompanyName="} << "점검장명을 입력해 주세요.."
        << "CompanyName";
}

void TestCarCheckIn::saveRefusals()
{
    QFETCH(QString, tableGbn);
    QFETCH(QStringList, changes);
    QFETCH(QString, messagePart);
    QFETCH(QString, focus);
    TFrmCarCheckIn_2020 *w = openWindow(tableGbn);
    fillRecord(w);
    for (const QString &change : changes) {
        const QByteArray name = change.section(QLatin1Char('='), 0, 0).toLatin1();
        const QString value = change.section(QLatin1Char('='), 1);
        // WarrantyType is a combo box and is chosen; every other name is a line edit.
        if (name == "WarrantyType")
            choose(w, name.constData(), value);
        else
            setText(w, name.constData(), value);
    }
    // Activated so the refused field can take focus and focusWidget can report it.
    w->activateWindow();
    {
        // The script covers only this click; an expect with no answer matches a box that is only
        // acknowledged.
        MessageScript script;
        script.expect(messagePart);
        if (!click(w, "BtnSave"))
            return;
    }
    QCOMPARE(w->focusWidget() ? w->focusWidget()->objectName() : QString(), focus);
    // Nothing may reach the database; a refused number also must not create or remove any photo
    // file.
    QVERIFY(storedRecord(*m_carCheck).isEmpty());
    if (focus == QLatin1String("CarCheckNo"))
        QVERIFY(QDir(m_photos->path()).isEmpty()); // no photo file touched
}

void TestCarCheckIn::saveStoresTheRecord()
{
    TFrmCarCheckIn_2020 *w = openWindow();
    fillRecord(w);
    // A non-numeric company code is stored as 0.
    setText(w, "CompanyCode", QStringLiteral("x1"));
    setText(w, "ShowEmpNo", QStringLiteral("17"));
    setText(w, "ShowEmpName", QStringLiteral("김담당"));
    choose(w, "AutoGbn", QStringLiteral("오토"));
    choose(w, "WarrantyType", QStringLiteral("보험사보증"));
    choose(w, "InsureName", QStringLiteral("나보험"));
    choose(w, "RecallTarget", QStringLiteral("해당"));
    // Four marks are applied and SB7's is then blanked, so DetailCarCheck keeps three entries:
    // SBL2X, SBR31W and SBL112C.
    w->SetCarCheckString(QStringLiteral("SBL2X,SB7W,SBR31W,SBL112C,"), QStringLiteral("DetailCarCheck"));
    child<QToolButton>(w, "SB7")->setText(QStringLiteral(" ")); // "  이상없음"
    {
        MessageScript script;
        script.expect(QStringLiteral("저장 하시겠습니까?"), mrYes)
            .expect(QStringLiteral("성공적으로 저장 되었습니다"))
            .expect(QStringLiteral("산정조사내역을 입력 하시겠습니까?"), mrNo);
        if (!click(w, "BtnSave"))
            return;
        // The confirmation is built as HTML with a font face.
        QVERIFY(script.seen().at(0).text.contains(QStringLiteral("<FONT face=\"@굴림체\">")));
    }
    QTRY_VERIFY(!FrmCarCheckIn_2020); // declining the valuation closes the window
    const QVariantHash row = storedRecord(*m_carCheck);
    QVERIFY(!row.isEmpty());
    // Every direct-save parameter must exist as a non-null column; the parameter "Firstday" is
    // looked up as column FirstDay.
    for (const QString &param : CarCheckFields::DirectSaveParams())
        QVERIFY2(
            row.contains(param == QLatin1String("Firstday") ? QStringLiteral("FirstDay") : param) &&
                !row.value(param == QLatin1String("Firstday") ? QStringLiteral("FirstDay") : param).isNull(),
            qPrintable(param));
    // DirectGbn, JesiYN and SaveGbn come from the save itself, not from a control.
    QCOMPARE(row.value("DirectGbn").toString(), QStringLiteral("제시매도"));
    QCOMPARE(row.value("CompanyCode").toInt(), 0);
    QCOMPARE(row.value("EmpNo").toInt(), 17);
    QCOMPARE(row.value("EmpName").toString(), QStringLiteral("김담당"));
    QCOMPARE(row.value("ShopName").toString(), QStringLiteral("시험상사"));
    QCOMPARE(row.value("CarCheckDay").toString(), QStringLiteral("20261210"));
    QCOMPARE(row.value("FirstDay").toString(), QStringLiteral("20190315"));
    QCOMPARE(row.value("WorkNo").toString(), QStringLiteral("123-45-67890"));
    QCOMPARE(row.value("CarKindGbn").toString(), QStringLiteral("승용"));
    QCOMPARE(row.value("Km").toString(), QStringLiteral("68500"));
    QCOMPARE(row.value("AutoGbn").toString(), QStringLiteral("오토"));
    QCOMPARE(row.value("ATOilVolumeSate").toString(), QStringLiteral("적정"));
    QCOMPARE(row.value("MTDevice").toString(), QString());
    QCOMPARE(row.value("InsureCode").toString(), QStringLiteral("302"));
    QCOMPARE(row.value("RecallTarget").toString(), QStringLiteral("해당"));
    QCOMPARE(row.value("JesiYN").toString(), QStringLiteral("Y"));
    QCOMPARE(row.value("SaveGbn").toString(), QStringLiteral("저장"));
    // For a new entry OldCarCheckNo gets the current number.
    QCOMPARE(row.value("OldCarCheckNo").toString(), QStringLiteral("2612100001"));
    // "00" because neither photo was picked.
    QCOMPARE(row.value("PhotoFlag").toString(), QStringLiteral("00"));
    QCOMPARE(row.value("DetailCarCheck").toString(), QStringLiteral("SBL2X,SBR31W,SBL112C,"));
    QCOMPARE(row.value("CarCheckPosition").toString(), QStringLiteral("22,99,171,"));
    QCOMPARE(row.value("CarCheckSymbol").toString(), QStringLiteral("X,W,C,"));
    QCOMPARE(row.value("CarCheckGbn1").toString(), QStringLiteral("01100000"));
    QCOMPARE(row.value("CarCheckGbn2").toString(), QStringLiteral("00100000000"));
    // CarCheck has exactly 100 characters, one per part.
    const QString carCheck = row.value("CarCheck").toString();
    QCOMPARE(carCheck.size(), 100);
    QCOMPARE(carCheck.left(11), QStringLiteral(" XW       C")); // parts 2, 3 and 11; "이상없음" on part 7
    // The car record is linked.
    SqlQuery car(*m_gov,
                 QStringLiteral("SELECT CarCheckNo, CarCheckDay FROM TBL_JH_DemoMaster WHERE ShopNo = :S"),
                 {{QStringLiteral("S"), kShop}});
    car.open();
    // The linked car row carries fillRecord's number and inspection day.
    QCOMPARE(car.str(0), QStringLiteral("2612100001"));
    QCOMPARE(car.str(1), QStringLiteral("20261210"));
}

void TestCarCheckIn::savePostsThePhotos_data()
{
    QTest::addColumn<QString>("front"); // "", "jpg" or "bmp"
    QTest::addColumn<QString>("rear");
    // flag is two digits, front then rear, with "1" where a photo was picked; a rear bitmap alone
    // gives "01".
    QTest::addColumn<QString>("flag");
    QTest::newRow("no photo") << ""
                              << ""
                              << "00";
    QTest::newRow("front only") << "jpg"
                                << ""
                                << "10";
    QTest::newRow("both") << "jpg"
                          << "jpg"
                          << "11";
    QTest::newRow("a bitmap picked") << ""
                                     << "bmp"
                                     << "01";
}

void TestCarCheckIn::savePostsThePhotos()
{
    QFETCH(QString, front);
    QFETCH(QString, rear);
    QFETCH(QString, flag);
    TFrmCarCheckIn_2020 *w = openWindow(QStringLiteral("1"));
    fillRecord(w);
    // pick writes an image named e.g. front.jpg, makes it the picker's answer and calls the front
    // seek handler, whatever button is passed; an empty kind leaves that photo off.
    const auto pick = [&](const QString &kind, const char *button, const QString &name) {
        if (kind.isEmpty())
            return;
        Image *picture = child<Image>(w, button == QByteArray("PhotoSeekF") ? "Img_1" : "Img_2");
        m_picked = writePhoto(kind == QLatin1String("bmp") ? "BMP" : "JPEG", name + QLatin1Char('.') + kind);
        w->PhotoSeekFClick(picture);
        if (kind == QLatin1String("removed")) {
            // A photo of an earlier save still lies in the folder; the double click takes it off the page.
            QFile old(TFrmCarCheckIn_2020::PhotoFileName(kBaseNo, kShop, QStringLiteral("2612100001"), 1));
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
            old.close();
            w->Img_1DblClick(picture);
        }
    };
    pick(front, "PhotoSeekF", QStringLiteral("front"));
    pick(rear, "PhotoSeekB", QStringLiteral("rear"));
    {
        MessageScript script;
        // Accepting the valuation offer keeps the window open on PC1's third page.
        script.expect(QStringLiteral("저장 하시겠습니까?"), mrYes)
            .expect(QStringLiteral("성공적으로 저장 되었습니다"))
            .expect(QStringLiteral("산정조사내역을 입력 하시겠습니까?"), mrYes);
        if (!click(w, "BtnSave"))
            return;
    }
    QCOMPARE(child<QTabWidget>(w, "PC1")->currentIndex(), 2); // on to the valuation
    QCOMPARE(storedRecord(*m_carCheck).value("PhotoFlag").toString(), flag);
    const QString stem = kBaseNo + QLatin1Char('_') + QStringLiteral("2612100001");
    // The upload log holds three form fields, then one line per photo. For flag "10", upFile1
    // reads "upFile1 file 88001_9733_2612100001_01.jpg application/octet-stream" plus the byte
    // count, and upFile2 is "upFile2=".
    QStringList expected{QStringLiteral("wCarCheckNo=") + stem, QStringLiteral("wCompanyCode=") + kShop,
                         QStringLiteral("wPhotoFlag=") + flag};
    for (int i : {1, 2}) {
        const QString name = QStringLiteral("upFile%1").arg(i);
        if (flag.at(i - 1) == QLatin1Char('1')) {
            const QByteArray bytes =
                Http::get(m_services.url(QStringLiteral("/carcheck/received/") + name)).body;
            // A bitmap pick must go out as JPEG too, checked by the FF D8 FF start and by
            // decoding.
            QVERIFY2(bytes.startsWith("\xFF\xD8\xFF"), "photos go out as JPEG");
            QVERIFY(!QImage::fromData(bytes, "JPEG").isNull());
            expected.append(QStringLiteral("%1 file %2_%3_2612100001_0%4.jpg application/octet-stream %5")
                                .arg(name, kBaseNo, kShop)
                                .arg(i)
                                .arg(bytes.size()));
        } else {
            expected.append(name + QLatin1Char('='));
        }
    }
    QCOMPARE(received(m_services).split(QLatin1Char('\n'), Qt::SkipEmptyParts), expected);
    QVERIFY(QDir(m_photos->path()).isEmpty()); // sent files are deleted
}

// The photo files of an earlier save stay as they are until the save is confirmed.
void TestCarCheckIn::cancelledSaveKeepsThePhotos()
{
    TFrmCarCheckIn_2020 *w = openWindow(QStringLiteral("1"));
    fillRecord(w);
    const QString front = TFrmCarCheckIn_2020::PhotoFileName(kBaseNo, kShop, QStringLiteral("2612100001"), 1);
    const QString rear = TFrmCarCheckIn_2020::PhotoFileName(kBaseNo, kShop, QStringLiteral("2612100001"), 2);
    for (const QString &path : {front, rear}) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    m_picked = writePhoto("JPEG", QStringLiteral("new.jpg"));
    w->PhotoSeekFClick(child<Image>(w, "Img_1"));
    {
        MessageScript script;
        // Answering No must leave both old files with their "old" bytes and store nothing.
        script.expect(QStringLiteral("저장 하시겠습니까?"), mrNo);
        if (!click(w, "BtnSave"))
            return;
    }
    for (const QString &path : {front, rear}) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));
    }
    QVERIFY(storedRecord(*m_carCheck).isEmpty());
}

void TestCarCheckIn::failedSaveKeepsThePhotos_data()
{
    QTest::addColumn<QString>("carCheckNo");
    QTest::addColumn<QString>("companyName");
    // A number the window lets through and the procedure refuses.
    QTest::newRow("number refused") << QStringLiteral("가261210") << QStringLiteral("시험점검장");
    // A 120-character company name is wider than its column, so the procedure refuses the record.
    QTest::newRow("value too wide") << QStringLiteral("2612100001") << QString(120, QLatin1Char('x'));
}

// The photo files of an earlier save stay byte for byte when the server does not store the record,
// and nothing of the new ones is left in the folder.
void TestCarCheckIn::failedSaveKeepsThePhotos()
{
    QFETCH(QString, carCheckNo);
    QFETCH(QString, companyName);
    TFrmCarCheckIn_2020 *w = openWindow(QStringLiteral("1"));
    fillRecord(w, carCheckNo);
    setText(w, "CompanyName", companyName);
    const QString front = TFrmCarCheckIn_2020::PhotoFileName(kBaseNo, kShop, carCheckNo, 1);
    const QString rear = TFrmCarCheckIn_2020::PhotoFileName(kBaseNo, kShop, carCheckNo, 2);
    for (const QString &path : {front, rear}) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // Each old file holds its own path, so a rewritten or swapped file is told apart.
        old.write("old " + path.toUtf8());
    }
    // Requests are cleared so the final check sees only those the save made.
    m_services.clearRequests();
    // A new front photo, and the rear one taken off the page.
    m_picked = writePhoto("JPEG", QStringLiteral("new.jpg"));
    w->PhotoSeekFClick(child<Image>(w, "Img_1"));
    QVERIFY(!child<Image>(w, "Img_2")->hasPicture());
    {
        MessageScript script;
        script.expect(QStringLiteral("저장 하시겠습니까?"), mrYes)
            .expect(QStringLiteral("저장이 되지 않습니다 !, 조금후에 다시 하세요"));
        if (!click(w, "BtnSave"))
            return;
    }
    QVERIFY(FrmCarCheckIn_2020 && w->isVisible());
    QVERIFY(storedRecord(*m_carCheck).isEmpty());
    for (const QString &path : {front, rear}) {
        QFile old(path);
        QVERIFY2(old.open(QIODevice::ReadOnly), qPrintable(path));
        QCOMPARE(old.readAll(), "old " + path.toUtf8());
    }
    // Only the two old file names may remain, hidden files included.
    QCOMPARE(QDir(m_photos->path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{QFileInfo(front).fileName(), QFileInfo(rear).fileName()}));
    for (const QJsonObject &r : m_services.requests())
        QVERIFY(!r.value(QLatin1String("path"))
                     .toString()
                     .startsWith(QLatin1String("/carcheck/"))); // none posted
}

void TestCarCheckIn::photoFailureKeepsTheLink()
{
    // The harness answers the photo upload with status 500.
    QVERIFY(m_services.setScenario({{"photoupload", QJsonObject{{"status", 500}}}}));
    TFrmCarCheckIn_2020 *w = openWindow();
    fillRecord(w);
    m_picked = writePhoto("JPEG", QStringLiteral("f.jpg"));
    w->PhotoSeekFClick(child<Image>(w, "Img_1"));
    {
        MessageScript script;
        script.expect(QStringLiteral("저장 하시겠습니까?"), mrYes)
            .expect(QStringLiteral("사진 전송 오류 발생..\r\r확인해 주세요.."));
        // The failed upload is in the program's log (ignoreMessage fails the case when it is not).
        QTest::ignoreMessage(
            QtInfoMsg, QRegularExpression(QStringLiteral(
                           "^web: photo upload: https?://[^ ]*/carcheck/carcheck_up_proc_cs\\.html: .*500")));
        if (!click(w, "BtnSave"))
            return;
    }
    QVERIFY(FrmCarCheckIn_2020 && w->isVisible());
    // The record is still stored with the front flag set and linked to the car row, and the photo
    // file stays in the folder.
    QCOMPARE(storedRecord(*m_carCheck).value("PhotoFlag").toString(), QStringLiteral("10"));
    QCOMPARE(TestDb::scalar(*m_gov,
                            QStringLiteral("SELECT CarCheckNo FROM TBL_JH_DemoMaster WHERE ShopNo = :S"),
                            {{QStringLiteral("S"), kShop}})
                 .toString(),
             QStringLiteral("2612100001"));
    QVERIFY(
        QFile::exists(TFrmCarCheckIn_2020::PhotoFileName(kBaseNo, kShop, QStringLiteral("2612100001"), 1)));
}

void TestCarCheckIn::unwritablePhotoFolder()
{
    // A plain file put where the folder should be makes the photo folder impossible to write.
    QFile blocker(m_files.filePath(QStringLiteral("not-a-folder")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // This folder holds only for this test; the next init sets a fresh one.
    TFrmCarCheckIn_2020::SetPhotoFolder(blocker.fileName());
    TFrmCarCheckIn_2020 *w = openWindow();
    fillRecord(w);
    {
        MessageScript script;
        // Only this message is expected, and nothing is stored.
        script.expect(QStringLiteral("사진 폴더에 저장할 수 없습니다"));
        if (!click(w, "BtnSave"))
            return;
    }
    QVERIFY(storedRecord(*m_carCheck).isEmpty());
}

void TestCarCheckIn::carRecordFailureSaysWhatWasStored()
{
    TFrmCarCheckIn_2020 *w = openWindow();
    fillRecord(w);
    // A non-numeric ShopBaseNo lets the record save succeed but makes the car row link fail.
    setText(w, "ShopBaseNo", QStringLiteral("no number"));
    {
        MessageScript script;
        script.expect(QStringLiteral("저장 하시겠습니까?"), mrYes)
            .expect(QStringLiteral(
                "점검기록부는 저장되었으나 차량 장부의 점검번호와 점검일은 저장되지 않았습니다"));
        if (!click(w, "BtnSave"))
            return;
        // The last message also carries the general failure text.
        QVERIFY(script.seen().last().text.contains(
            QStringLiteral("저장이 되지 않습니다 !, 조금후에 다시 하세요")));
    }
    QVERIFY(w->isVisible());
    QVERIFY(!storedRecord(*m_carCheck).isEmpty());
}

void TestCarCheckIn::databaseFailureKeepsTheWindow_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("confirmation");
    // The record save and the valuation save confirm with the same text.
    QTest::newRow("record") << "BtnSave"
                            << "저장 하시겠습니까?";
    QTest::newRow("valuation") << "BtnInvestSave"
                               << "저장 하시겠습니까?";
}

void TestCarCheckIn::databaseFailureKeepsTheWindow()
{
    QFETCH(QString, button);
    QFETCH(QString, confirmation);
    // A stored record lets the valuation save get past its stored-record check.
    storeRecord(*m_carCheck, QStringLiteral("1"));
    TFrmCarCheckIn_2020 *w = openWindow(QStringLiteral("1"));
    fillRecord(w);
    setText(w, "InvestDay", QStringLiteral("20261211"));
    setText(w, "InvestComName", QStringLiteral("시험산정"));
    setText(w, "InvestName", QStringLiteral("박산정"));
    // A value the column cannot hold makes the procedure fail.
    setText(w, button == QLatin1String("BtnSave") ? "CompanyName" : "InvestComName",
            QString(120, QLatin1Char('x')));
    // The valuation save is clicked from PC1's third page.
    if (button == QLatin1String("BtnInvestSave"))
        child<QTabWidget>(w, "PC1")->setCurrentIndex(2);
    {
        MessageScript script;
        script.expect(confirmation, mrYes)
            .expect(QStringLiteral("저장이 되지 않습니다 !, 조금후에 다시 하세요"));
        if (!click(w, button.toLatin1().constData()))
            return;
    }
    // The window stays open and the car row's CarCheckNo stays null.
    QVERIFY(FrmCarCheckIn_2020 && w->isVisible());
    QCOMPARE(TestDb::scalar(*m_gov,
                            QStringLiteral("SELECT CarCheckNo FROM TBL_JH_DemoMaster WHERE ShopNo = :S"),
                            {{QStringLiteral("S"), kShop}}),
             QVariant());
}

// A stored dealer record filled in as the opener does, then saved under a new number.
void TestCarCheckIn::storedRecordShownAndRenumbered()
{
    TFrmCarCheckIn_2020 *w = openWindow();
    fillRecord(w);
    choose(w, "AutoGbn", QStringLiteral("수동"));
    choose(w, "MTDevice", QStringLiteral("불량"));
    choose(w, "InsureName", QStringLiteral("가보험"));
    w->SetCarCheckString(QStringLiteral("SB4C,SBR8X,"), QStringLiteral("DetailCarCheck"));
    {
        MessageScript script;
        script.expect(QStringLiteral("저장 하시겠습니까?"), mrYes)
            .expect(QStringLiteral("성공적으로 저장 되었습니다"))
            .expect(QStringLiteral("산정조사내역을 입력 하시겠습니까?"), mrNo);
        if (!click(w, "BtnSave"))
            return;
    }
    QTRY_VERIFY(!FrmCarCheckIn_2020);

    // A second window is filled from the stored row with DataSetToControls, then given its hidden
    // keys and old number and the stored detail string before show.
    w = new TFrmCarCheckIn_2020(TestDealer::dealer());
    // This query runs on DM->FDData with the database name in the table name, unlike the queries
    // on m_carCheck.
    SqlQuery stored(DM->FDData,
                    QStringLiteral("SELECT * FROM CarCheck.TBL_CarCheck_Direct_2018 WHERE ShopNo = :S"),
                    {{QStringLiteral("S"), kShop}});
    stored.open();
    QCOMPARE(stored.recordCount(), 1);
    DataSetToControls(w, stored);
    setText(w, "TableGbn", QStringLiteral("1"));
    setText(w, "ShopBaseNo", kBaseNo);
    setText(w, "OldCarCheckNo", stored.str(QStringLiteral("CarCheckNo")));
    w->SetCarCheckString(stored.str(QStringLiteral("DetailCarCheck")), QStringLiteral("DetailCarCheck"));
    w->show();
    QCOMPARE(comboText(w, "AutoGbn"), QStringLiteral("수동"));
    QCOMPARE(comboText(w, "MTDevice"), QStringLiteral("불량"));
    QCOMPARE(comboText(w, "ATOilleak"), QString());
    QCOMPARE(comboText(w, "InsureCode"), QStringLiteral("301"));
    // savedText gives the business number with its dashes.
    QCOMPARE(child<MaskEdit>(w, "WorkNo")->savedText(), QStringLiteral("123-45-67890"));
    QCOMPARE(child<QToolButton>(w, "SBR8")->text(), QStringLiteral("X"));
    // A new number for the same record.
    setText(w, "CarCheckNo", QStringLiteral("2612100002"));
    {
        MessageScript script;
        script.expect(QStringLiteral("저장 하시겠습니까?"), mrYes)
            .expect(QStringLiteral("성공적으로 저장 되었습니다"))
            .expect(QStringLiteral("산정조사내역을 입력 하시겠습니까?"), mrNo);
        if (!click(w, "BtnSave"))
            return;
    }
    QTRY_VERIFY(!FrmCarCheckIn_2020);
    SqlQuery after(
        *m_carCheck,
        QStringLiteral("SELECT CarCheckNo, DetailCarCheck FROM TBL_CarCheck_Direct_2018 WHERE ShopNo = :S"),
        {{QStringLiteral("S"), kShop}});
    after.open();
    QCOMPARE(after.recordCount(), 1); // replaced under its old number
    QCOMPARE(after.str(0), QStringLiteral("2612100002"));
    QCOMPARE(after.str(1), QStringLiteral("SB4C,SBR8X,"));
}

void TestCarCheckIn::valuationOffer_data()
{
    QTest::addColumn<QString>("govNo");
    QTest::addColumn<int>("answer"); // to the valuation offer; 0: not offered
    QTest::addColumn<bool>("open");
    // Association 11 gets no valuation offer and the window closes; association 80 is asked.
    QTest::newRow("11 closes") << "11" << 0 << false;
    QTest::newRow("80 accepts") << "80" << int(mrYes) << true;
    QTest::newRow("80 declines") << "80" << int(mrNo) << false;
}

void TestCarCheckIn::valuationOffer()
{
    QFETCH(QString, govNo);
    QFETCH(int, answer);
    QFETCH(bool, open);
    TestDealer::dealer().govNo = govNo;
    TFrmCarCheckIn_2020 *w = openWindow();
    fillRecord(w);
    {
        MessageScript script;
        script.expect(QStringLiteral("저장 하시겠습니까?"), mrYes)
            .expect(QStringLiteral("성공적으로 저장 되었습니다"));
        if (answer)
            script.expect(QStringLiteral("산정조사내역을 입력 하시겠습니까?"), answer);
        if (!click(w, "BtnSave"))
            return;
    }
    // QTRY_COMPARE polls while processing events, so a close done through the event loop is also
    // seen.
    QTRY_COMPARE(bool(FrmCarCheckIn_2020), open);
    if (open)
        QCOMPARE(child<QTabWidget>(w, "PC1")->currentIndex(), 2);
}

void TestCarCheckIn::exitRunsTheLedgerSearch()
{
    // The factory makes the main window build a LedgerStandIn whenever FrmSaleShop is requested.
    FormRegistry::RegisterForm(QStringLiteral("FrmSaleShop"),
                               [](const Dealer &d) { return new LedgerStandIn(d); });
    MainWindowFixture main;
    main.make();
    TFrmCarCheckIn_2020 *w = openWindow();
    if (!click(w, "BtnExit")) // no ledger open: nothing to refresh
        return;
    QTRY_VERIFY(!FrmCarCheckIn_2020);
    // After the first exit the ledger form is open in the main window.
    QVERIFY(main->FormOpen(QStringLiteral("FrmSaleShop")));
    // The counter starts at zero for the second exit, which must run exactly one search on the
    // open ledger.
    LedgerStandIn::searches = 0;
    w = openWindow();
    if (!click(w, "BtnExit"))
        return;
    QTRY_VERIFY(!FrmCarCheckIn_2020);
    QCOMPARE(LedgerStandIn::searches, 1);
    // The main window is reset and the factory removed so later tests see neither.
    main.reset();
    FormRegistry::UnregisterForm(QStringLiteral("FrmSaleShop"));
}

// ---- valuation ----

void TestCarCheckIn::valuationNeedsAStoredRecord()
{
    TFrmCarCheckIn_2020 *w = openWindow();
    child<QTabWidget>(w, "PC1")->setCurrentIndex(2);
    {
        MessageScript script;
        script.expect(QStringLiteral("성능이 입력되지 않았습니다..\r\r성능 입력 후 산정조사 저장 하세요.."));
        if (!click(w, "BtnInvestSave"))
            return;
    }
    // The window goes back to PC1's first page and stays open.
    QCOMPARE(child<QTabWidget>(w, "PC1")->currentIndex(), 0);
    QVERIFY(w->isVisible());
    // A number typed but no stored record: the same message, and the window closes.
    setText(w, "CarCheckNo", QStringLiteral("2612100009"));
    child<QTabWidget>(w, "PC1")->setCurrentIndex(2);
    {
        MessageScript script;
        script.expect(QStringLiteral("성능 입력 후 산정조사 저장 하세요.."));
        if (!click(w, "BtnInvestSave"))
            return;
    }
    // With a number typed but no stored row, the window closes and no valuation row is written.
    QTRY_VERIFY(!FrmCarCheckIn_2020);
    QCOMPARE(
        TestDb::scalar(*m_carCheck,
                       QStringLiteral("SELECT COUNT(*) FROM TBL_CarCheck_Invest_Direct WHERE ShopNo = :S"),
                       {{QStringLiteral("S"), kShop}})
            .toInt(),
        0);
}

void TestCarCheckIn::valuationRequiredFields_data()
{
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("value"); // what the input holds instead
    QTest::addColumn<QString>("messagePart");
    QTest::newRow("day") << "InvestDay"
                         << ""
                         << "조사산정일을 입력해주세요..";
    QTest::newRow("day ahead") << "InvestDay"
                               << "20991231"
                               << "산정일자에 오늘 이후의 날짜는 입력할 수 없습니다.";
    QTest::newRow("company") << "InvestComName"
                             << ""
                             << "조사산정업체가 입력되지 않았습니다..";
    QTest::newRow("person") << "InvestName"
                            << ""
                            << "조사산정자가 입력되지 않았습니다..";
}

void TestCarCheckIn::valuationRequiredFields()
{
    QFETCH(QString, missing);
    QFETCH(QString, value);
    QFETCH(QString, messagePart);
    storeRecord(*m_carCheck, QStringLiteral("1"));
    TFrmCarCheckIn_2020 *w = openWindow(QStringLiteral("1"));
    fillRecord(w);
    child<QTabWidget>(w, "PC1")->setCurrentIndex(2);
    setText(w, "InvestDay", QStringLiteral("20261211"));
    setText(w, "InvestComName", QStringLiteral("시험산정"));
    setText(w, "InvestName", QStringLiteral("박산정"));
    // All three fields get valid values first, then the one under test is overwritten, so only its
    // check can fail.
    setText(w, missing.toLatin1().constData(), value);
    {
        MessageScript script;
        script.expect(messagePart);
        if (!click(w, "BtnInvestSave"))
            return;
    }
    // Focus lands on the field that was refused.
    QCOMPARE(w->focusWidget() ? w->focusWidget()->objectName() : QString(), missing);
}

void TestCarCheckIn::valuationTotal_data()
{
    QTest::addColumn<QStringList>("typed"); // name=text, typed in this order
    QTest::addColumn<QString>("total");
    // 10 + 20 = 30, with HElectricAmt's 30 left out of the total.
    QTest::newRow("HElectricAmt is not added")
        << QStringList{"BaseInfoAmt=10", "KmAmt=20", "HElectricAmt=30"} << "30";
    QTest::newRow("a lone minus waits") << QStringList{"BaseInfoAmt=10", "KmAmt=-"} << "10";
    // 10 + (−4) = 6.
    QTest::newRow("negative amount") << QStringList{"BaseInfoAmt=10", "KmAmt=-4"} << "6";
    // KmAmt at 0 gives 10, and a Backspace on the emptied edit leaves 10.
    QTest::newRow("empty amount keeps the total")
        << QStringList{"BaseInfoAmt=10", "KmAmt=0", "KmAmt="} << "10";
    QTest::newRow("ColorAmt alone does not recompute") << QStringList{"BaseInfoAmt=10", "ColorAmt=5"} << "10";
    // ColorAmt's 5 counts once a key in RepairAmt recomputes: 5 + 7 = 12.
    QTest::newRow("ColorAmt with the next key") << QStringList{"ColorAmt=5", "RepairAmt=7"} << "12";
}

void TestCarCheckIn::valuationTotal()
{
    QFETCH(QStringList, typed);
    TFrmCarCheckIn_2020 *w = openWindow();
    child<QTabWidget>(w, "PC1")->setCurrentIndex(2);
    for (const QString &entry : typed) {
        const QString name = entry.section(QLatin1Char('='), 0, 0);
        auto *edit = child<QLineEdit>(w, name.toLatin1().constData());
        // Each entry clears the edit and then types key by key, so the window's key handling runs
        // as for a user.
        edit->clear();
        const QString text = entry.section(QLatin1Char('='), 1);
        // An empty text sends one Backspace to the empty edit, a key that changes no text.
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, text);
    }
    QTEST(child<QLineEdit>(w, "ToTalAmt")->text(), "total");
}

void TestCarCheckIn::valuationSaveStoresAll()
{
    // Both kinds run in one function, so the station row and the dealer row are both present
    // before cleanup.
    for (const QString &kind : {QStringLiteral("0"), QStringLiteral("1")}) {
        storeRecord(*m_carCheck, kind);
        TFrmCarCheckIn_2020 *w = openWindow(kind);
        fillRecord(w);
        child<QTabWidget>(w, "PC1")->setCurrentIndex(2);
        setText(w, "InvestDay", QStringLiteral("20261211"));
        setText(w, "InvestComName", QStringLiteral("시험산정"));
        setText(w, "InvestName", QStringLiteral("박산정"));
        setText(w, "BaseInfoAmt", QStringLiteral("10"));
        setText(w, "HElectricAmt", QStringLiteral("30"));
        setText(w, "ColorAmt", QStringLiteral("1,000")); // changed without a recomputation
        // Quotes, and the CR LF line break in InvestEtc, must be stored unchanged.
        setText(w, "MOilVolumSpNote", QStringLiteral("오일 'A' 교환"));
        choose(w, "TireEmGbn", QStringLiteral("불량"));
        static_cast<MemoEdit *>(w->findChild<QWidget *>(QStringLiteral("InvestEtc")))
            ->setText(QStringLiteral("첫 줄\r\n둘째 줄 'x'"));
        {
            MessageScript script;
            script.expect(QStringLiteral("저장 하시겠습니까?"), mrYes)
                .expect(QStringLiteral("성공적으로 저장 되었습니다"));
            if (!click(w, "BtnInvestSave"))
                return;
        }
        // A saved valuation closes the window.
        QTRY_VERIFY(!FrmCarCheckIn_2020);
        const QString table = kind == QLatin1String("0") ? QStringLiteral("TBL_CarCheck_Invest")
                                                         : QStringLiteral("TBL_CarCheck_Invest_Direct");
        SqlQuery q(*m_carCheck, QStringLiteral("SELECT * FROM %1 WHERE ShopNo = :S").arg(table),
                   {{QStringLiteral("S"), kShop}});
        q.open();
        QCOMPARE(q.recordCount(), 1);
        // Every valuation parameter must be a non-null column.
        for (const QString &param : CarCheckFields::InvestSaveParams())
            QVERIFY2(!q.isNull(param), qPrintable(param));
        // 1010 is BaseInfoAmt 10 plus ColorAmt 1,000 as read at save time, with HElectricAmt's 30
        // left out.
        QCOMPARE(q.str("ToTalAmt"), QStringLiteral("1010"));
        QCOMPARE(q.str("HElectricAmt"), QStringLiteral("30"));
        QCOMPARE(q.str("InvestDay"), QStringLiteral("20261211"));
        QCOMPARE(q.str("MOilVolumSpNote"), QStringLiteral("오일 'A' 교환"));
        QCOMPARE(q.str("TireEmGbn"), QStringLiteral("불량"));
        QCOMPARE(q.str("InvestEtc"), QStringLiteral("첫 줄\r\n둘째 줄 'x'"));
        // PrgGbn tells the station row from the dealer row.
        QCOMPARE(q.str("PrgGbn"),
                 kind == QLatin1String("0") ? QStringLiteral("성능장") : QStringLiteral("제시매도"));
        QCOMPARE(q.str("ShopBaseNo"), kBaseNo);
    }
}

void TestCarCheckIn::valuationAmountNotANumber()
{
    storeRecord(*m_carCheck, QStringLiteral("1"));
    TFrmCarCheckIn_2020 *w = openWindow(QStringLiteral("1"));
    fillRecord(w);
    setText(w, "InvestDay", QStringLiteral("20261211"));
    setText(w, "InvestComName", QStringLiteral("시험산정"));
    setText(w, "InvestName", QStringLiteral("박산정"));
    setText(w, "HElectricAmt", QString()); // an empty amount is no whole number
    child<QTabWidget>(w, "PC1")->setCurrentIndex(2);
    {
        MessageScript script;
        script.expect(QStringLiteral("저장 하시겠습니까?"), mrYes)
            .expect(QStringLiteral("저장이 되지 않습니다 !, 조금후에 다시 하세요"));
        if (!click(w, "BtnInvestSave"))
            return;
    }
    // The window stays open and no valuation row is written.
    QVERIFY(w->isVisible());
    QCOMPARE(
        TestDb::scalar(*m_carCheck,
                       QStringLiteral("SELECT COUNT(*) FROM TBL_CarCheck_Invest_Direct WHERE ShopNo = :S"),
                       {{QStringLiteral("S"), kShop}})
            .toInt(),
        0);
}

void TestCarCheckIn::valuationDelete_data()
{
    QTest::addColumn<QString>("tableGbn");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("keptKey"); // a row of the same dealer and number that stays
    // For a station the kept row differs in CompanyCode; for a dealer it differs in BaseNo.
    QTest::newRow("station by company") << "0"
                                        << "TBL_CarCheck_Invest"
                                        << "CompanyCode";
    QTest::newRow("dealer by ledger number") << "1"
                                             << "TBL_CarCheck_Invest_Direct"
                                             << "BaseNo";
}

void TestCarCheckIn::valuationDelete()
{
    QFETCH(QString, tableGbn);
    QFETCH(QString, table);
    QFETCH(QString, keptKey);
    // Key "0" builds the row the window points to, with kBaseNo and company 0; key "99" builds a
    // row that differs only in keptKey's column.
    for (const QString &key : {QStringLiteral("0"), QStringLiteral("99")}) {
        const QString base =
            keptKey == QLatin1String("BaseNo") && key == QLatin1String("99") ? QStringLiteral("99") : kBaseNo;
        const QString company = keptKey == QLatin1String("CompanyCode") ? key : QStringLiteral("0");
        TestDb::exec(
            *m_carCheck,
            QStringLiteral(
                "INSERT INTO %1 (BaseNo, CompanyCode, CarCheckNo, ShopNo, InvestEtc, GovDB) VALUES "
                "(:B, :C, '2612100001', :S, 'x', 'VXDATA')")
                .arg(table),
            {{QStringLiteral("B"), base}, {QStringLiteral("C"), company}, {QStringLiteral("S"), kShop}});
    }
    TFrmCarCheckIn_2020 *w = openWindow(tableGbn);
    fillRecord(w);
    // A value typed on the page must survive the delete.
    setText(w, "InvestComName", QStringLiteral("남는값"));
    child<QTabWidget>(w, "PC1")->setCurrentIndex(2);
    {
        MessageScript script;
        script
            .expect(QStringLiteral(
                        "산정조사내역을 완전히 삭제 합니다..되돌릴수 없습니다.<br>그래도 삭제 하시겠습니까?"),
                    mrYes)
            .expect(QStringLiteral("조사산정내역이 삭제되었습니다.."));
        if (!click(w, "BtnInvestDel"))
            return;
    }
    QVERIFY(w->isVisible());
    QCOMPARE(child<QLineEdit>(w, "InvestComName")->text(), QStringLiteral("남는값"));
    SqlQuery q(*m_carCheck, QStringLiteral("SELECT %1 FROM %2 WHERE ShopNo = :S").arg(keptKey, table),
               {{QStringLiteral("S"), kShop}});
    q.open();
    QCOMPARE(q.recordCount(), 1);
    // Only the row whose keptKey is 99 remains.
    QCOMPARE(q.str(0), QStringLiteral("99"));

    // A failing delete (the association connection gone for good) says so and changes nothing.
    DM->FDGov.close();
    // FDGov is closed and given port 1, so it cannot reconnect and the second delete fails.
    SqlConnectParams broken = DM->FDGov.params();
    broken.port = 1;
    DM->FDGov.setParams(broken);
    {
        MessageScript script;
        script.expect(QStringLiteral("산정조사내역을 완전히 삭제"), mrYes)
            .expect(QStringLiteral("삭제시 오루가 발생했습니다.\r\r잠시후 다시 시도해 주세요."));
        if (!click(w, "BtnInvestDel"))
            return;
    }
    // The window stays open after the failure message.
    QVERIFY(w->isVisible());
}

// QTEST_MAIN builds the QApplication and runs every private slot in declared order, data rows
// included.
QTEST_MAIN(TestCarCheckIn)
#include "tst_carcheckin.moc"
