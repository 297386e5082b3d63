/*
 * Tests the customer window against the test database, driving its buttons directly through a main
 * window fixture. init logs in as shop M803 and seeds one shop row and four customers, including
 * the dealer's own row with CustomNo -1. The personal numbers are stored through EncryptText, and
 * the cases decrypt or re-encrypt to compare them. Each case opens the window with command N17 and
 * checks the listed names, the detail edits, scripted messages and the rows left in TBL_JH_Custom
 * and the event log. cleanup closes the child forms and removes the fixture's rows; init calls it
 * before seeding, so every case starts from the same four customers.
 */
#include "app/UMain.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "lib/UJuso.h"
#include "master/UCustInfo.h"
#include "master/Windows.h"
#include "platform/AppConfig.h"
#include "platform/Cipher.h"
#include "platform/Desktop.h"
#include "support/AddressSearch.h"
#include "support/DrawnText.h"
#include "support/ExportedSheet.h"
#include "support/MainWindowFixture.h"
#include "support/MessageScript.h"
#include "support/ModalHelper.h"
#include "support/RecordWindowFixture.h"
#include "support/ServiceHarness.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"
#include "support/WindowKit.h"
#include "widgets/ComboBox.h"
#include "widgets/StringGrid.h"

#include <QFile>
#include <QImage>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QTimer>

namespace {
// The only shop the fixture writes for; every query is filtered by it, and cleanup removes its
// rows.
const QString kShop = QStringLiteral("M803");
}

// The customer window against the test server: search conditions, detail, save, delete.
class TestCustInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void conditions_data();
    void conditions();
    void newCustomerGetsItsNumber();
    void storedNumberKeptUnlessRetyped_data();
    void storedNumberKeptUnlessRetyped();
    void listMasksNumbersDetailShowsThem();
    void requiredInputs_data();
    void requiredInputs();
    void emptyCustomerAskedInFormOrder();
    void saveNeedsTheDetail();
    void deleteRemovesTheCustomer();
    void printNeedsCustomers();
    void exportShortensPersonalNumbers();
    void addressSearchFillsTheDetail();

private:
    TFrmCustInfo *open();
    QStringList listedNames() const;
    int selectCustomer(const QString &name);
    void setText(const char *name, const QString &value);
    QString text(const char *name) const;

    // Registers M803 as its shop so that removeRows clears what the cases write.
    RecordWindowFixture m_fx{{.shops = {kShop}}};
    MainWindowFixture m_main;
    // Points at the window opened in the main fixture, which owns it; cleared in cleanup before
    // the windows close.
    TFrmCustInfo *m_form = nullptr;
};

namespace {
// Stored for 김가나 (CustomNo 11) and used to check the masked, cut and whole forms of the number.
const QString kJumin = QStringLiteral("800101-1234567");
} // namespace

void TestCustInfo::initTestCase()
{
    QString why;
    // Without a database the whole test case is skipped.
    if (!m_fx.connect(&why))
        QSKIP(qPrintable(why));
    registerMasterWindows();
}

void TestCustInfo::init()
{
    // Context from an earlier case is reset before logging in again.
    ResetContext();
    QVERIFY(TestDealer::login({.shop = kShop, .keepModule = true}));
    // Clears anything a failed earlier case left, so the inserts below do not meet existing rows.
    cleanup();
    TestDb::exec(
        *m_fx.admin,
        QStringLiteral("INSERT INTO TBL_JH_ShopInfo (ShopNo, GovNo, ShopName, State) VALUES (:S, '80', "
                       "'고객시험상사', '영업')"),
        {{QStringLiteral("S"), kShop}});
    // CustomNo, name, deal kind, deal day, number.
    const QList<QStringList> rows = {{"-1", "고객시험상사", "상사매입", "", ""},
                                     {"11", "김가나", "구매", "20260110", kJumin},
                                     {"12", "이다라", "판매", "20260205", "900202-2345678"},
                                     {"13", "김마바", "구매", "20260301", ""}};
    for (const QStringList &r : rows)
        TestDb::exec(
            *m_fx.admin,
            QStringLiteral("INSERT INTO TBL_JH_Custom (GovNo, ShopNo, CustomNo, CustomName, CustomGbn, "
                           "DealType, DealDay, JuminNo, Tel, ZipAddr, InDate) VALUES ('80', :S, :N, :C, "
                           "'개인', :T, :D, :J, '02-1', '서울', NOW())"),
            {{QStringLiteral("S"), kShop},
             {QStringLiteral("N"), r[0]},
             {QStringLiteral("C"), r[1]},
             {QStringLiteral("T"), r[2]},
             {QStringLiteral("D"), r[3].isEmpty() ? QVariant() : QVariant(r[3])},
             {QStringLiteral("J"), r[4].isEmpty() ? QVariant() : QVariant(EncryptText(r[4]))}});
}

void TestCustInfo::cleanup()
{
    // Cleared first, because closing the child forms destroys the window this points at.
    m_form = nullptr;
    if (m_main)
        m_main->CloseChildForms();
    m_main.reset();
    m_fx.removeRows();
}

void TestCustInfo::cleanupTestCase()
{
    // A skipped initTestCase leaves admin unset, and there are then no rows to remove.
    if (m_fx.admin)
        cleanup();
    delete DM;
    DM = nullptr;
}

TFrmCustInfo *TestCustInfo::open()
{
    // Shown before the command runs, so the window opens inside a visible main window and focus
    // checks have a window to land in.
    m_main.show();
    m_form = m_main.openByCommand<TFrmCustInfo>("N17");
    return m_form;
}

QStringList TestCustInfo::listedNames() const
{
    QStringList out;
    // Starts at row 1 to skip the header and drops blank name cells, such as the single empty row
    // of an empty result.
    for (int r = 1; r < m_form->SGGrid()->rowCount(); ++r)
        if (!m_form->SGGrid()->cells(TFrmCustInfo::ColCustomName, r).isEmpty())
            out << m_form->SGGrid()->cells(TFrmCustInfo::ColCustomName, r);
    // Sorted, so the checks do not depend on the order the query returns.
    out.sort();
    return out;
}

int TestCustInfo::selectCustomer(const QString &name)
{
    for (int r = 1; r < m_form->SGGrid()->rowCount(); ++r) {
        if (m_form->SGGrid()->cells(TFrmCustInfo::ColCustomName, r) == name) {
            m_form->SGGrid()->setRow(r);
            // The window's own selected-row field is set along with the grid row, since the detail
            // and delete read it.
            m_form->gCustInfoRow = r;
            return r;
        }
    }
    // Row 0 is the header, so 0 means not found; callers check for a result above 0.
    return 0;
}

void TestCustInfo::setText(const char *name, const QString &value)
{
    auto *edit = m_form->findChild<QLineEdit *>(QLatin1String(name));
    // A missing edit fails the running case, and the helper returns without setting anything.
    QVERIFY2(edit, name);
    edit->setText(value);
}

QString TestCustInfo::text(const char *name) const
{
    auto *edit = m_form->findChild<QLineEdit *>(QLatin1String(name));
    // A missing edit yields a marker text that fails any comparison instead of dereferencing null.
    return edit ? edit->text() : QStringLiteral("<missing>");
}

void TestCustInfo::conditions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("dealType");
    QTest::addColumn<QString>("strDay");
    QTest::addColumn<QString>("endDay");
    // Expected names are sorted to match listedNames. The dealer's own row is never among them.
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("nothing: all but the dealer's own row") << ""
                                                           << ""
                                                           << ""
                                                           << "" << QStringList{"김가나", "김마바", "이다라"};
    QTest::newRow("name contained") << "김"
                                    << ""
                                    << ""
                                    << "" << QStringList{"김가나", "김마바"};
    QTest::newRow("deal kind") << ""
                               << "판매"
                               << ""
                               << "" << QStringList{"이다라"};
    // Both date bounds include the given day: 20260205 matches 이다라 as the from bound and as the
    // until bound.
    QTest::newRow("from") << ""
                          << ""
                          << "20260205"
                          << "" << QStringList{"김마바", "이다라"};
    QTest::newRow("until") << ""
                           << ""
                           << ""
                           << "20260205" << QStringList{"김가나", "이다라"};
    // A name with quotes matches nothing, showing that the typed text is searched as literal text.
    QTest::newRow("quote typed") << "김' OR '1'='1"
                                 << ""
                                 << ""
                                 << "" << QStringList{};
}

void TestCustInfo::conditions()
{
    QFETCH(QString, name);
    QFETCH(QString, dealType);
    QFETCH(QString, strDay);
    QFETCH(QString, endDay);
    QFETCH(QStringList, expected);
    QVERIFY(open());
    setText("SeekCustName", name);
    auto *deal = m_form->findChild<ComboBox *>(QStringLiteral("CBDealType"));
    // findText gives -1 when no item matches, leaving no deal kind chosen.
    deal->setCurrentIndex(deal->findText(dealType));
    setText("StrDay", strDay);
    setText("EndDay", endDay);
    m_form->BtnSeekClick();
    QCOMPARE(listedNames(), expected);
    // The count edit holds the number of listed customers.
    QCOMPARE(text("SeekCount"), QString::number(expected.size()));
    // Each search writes exactly one 고객조회 event row for the shop.
    QCOMPARE(TestDb::scalar(*m_fx.admin,
                            QStringLiteral("SELECT COUNT(*) FROM TBL_JH_SEvent_Log WHERE ShopNo = :S AND "
                                           "ScreenName = '고객관리' AND ActionName = '고객조회'"),
                            {{QStringLiteral("S"), kShop}})
                 .toInt(),
             1);
}

void TestCustInfo::newCustomerGetsItsNumber()
{
    QVERIFY(open());
    m_form->BtnNewClick();
    // A new customer opens the detail panel; after saving it is hidden again.
    QVERIFY(!m_form->findChild<QWidget *>(QStringLiteral("Panel3"))->isHidden());
    setText("CustomName", QStringLiteral("박신규"));
    m_form->findChild<ComboBox *>(QStringLiteral("CustomGbn"))->setCurrentIndex(0);
    setText("Tel", QStringLiteral("010-9999-0000"));
    setText("ZipAddr", QStringLiteral("서울특별시 중구"));
    setText("JuminNo", QStringLiteral("990909-1111111"));
    MessageScript script;
    script.expect(QStringLiteral("저장 하시겠습니까?"), mrYes)
        .expect(QStringLiteral("성공적으로 저장/수정 되었습니다"));
    m_form->BtnSaveClick();
    const QString number = text("CustomNo");
    // The new number must be positive and must not reuse the seeded 11–13, so any value from 1 to
    // 10 or above 13 is accepted.
    QVERIFY2(number.toInt() > 13 || (number.toInt() > 0 && number.toInt() < 11), qPrintable(number));
    QVERIFY(m_form->findChild<QWidget *>(QStringLiteral("Panel3"))->isHidden()); // the search ran again
    // The window searched again after saving, so the new name appears with the seeded ones.
    QCOMPARE(listedNames(), (QStringList{"김가나", "김마바", "박신규", "이다라"}));
    QCOMPARE(TestDb::scalar(
                 *m_fx.admin,
                 QStringLiteral("SELECT JuminNo FROM TBL_JH_Custom WHERE ShopNo = :S AND CustomNo = :N"),
                 {{QStringLiteral("S"), kShop}, {QStringLiteral("N"), number}})
                 .toString(),
             EncryptText(QStringLiteral("990909-1111111")));
}

void TestCustInfo::storedNumberKeptUnlessRetyped_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("retyped"); // empty: not typed
    QTest::addColumn<QString>("stored");
    // Association 80 shows only the birth date 800101 in the detail, yet saving without retyping
    // stores the whole original number.
    QTest::newRow("80 shows the birth date, keeps the number") << "80"
                                                               << "800101"
                                                               << "" << kJumin;
    QTest::newRow("10 shows the whole number, keeps it") << "10" << kJumin << "" << kJumin;
    // A number retyped in association 80 replaces the stored one.
    QTest::newRow("80 retyped") << "80"
                                << "800101"
                                << "800101-7654321"
                                << "800101-7654321";
}

void TestCustInfo::storedNumberKeptUnlessRetyped()
{
    QFETCH(QString, gov);
    QFETCH(QString, shown);
    QFETCH(QString, retyped);
    QFETCH(QString, stored);
    TestDealer::dealer().govNo = gov;
    QVERIFY(open());
    m_form->BtnSeekClick();
    QVERIFY(selectCustomer(QStringLiteral("김가나")) > 0);
    m_form->BtnMasterClick();
    QCOMPARE(text("JuminNo"), shown);
    QCOMPARE(text("CustomNo"), QStringLiteral("11"));
    if (!retyped.isEmpty()) {
        auto *edit = m_form->findChild<QLineEdit *>(QStringLiteral("JuminNo"));
        edit->clear();
        edit->setFocus();
        // Typed through key clicks rather than setText, because the window treats keyboard input
        // as retyping.
        QTest::keyClicks(edit, retyped);
    }
    // The phone changes in every row, so the save can be seen to have happened even when the
    // number stays.
    setText("Tel", QStringLiteral("02-222-3333"));
    MessageScript script;
    script.expect(QStringLiteral("저장 하시겠습니까?"), mrYes)
        .expect(QStringLiteral("성공적으로 저장/수정 되었습니다"));
    m_form->BtnSaveClick();
    const QVariantHash key{{QStringLiteral("S"), kShop}};
    QCOMPARE(
        DecryptText(
            TestDb::scalar(
                *m_fx.admin,
                QStringLiteral("SELECT JuminNo FROM TBL_JH_Custom WHERE ShopNo = :S AND CustomNo = 11"), key)
                .toString()),
        stored);
    QCOMPARE(TestDb::scalar(
                 *m_fx.admin,
                 QStringLiteral("SELECT Tel FROM TBL_JH_Custom WHERE ShopNo = :S AND CustomNo = 11"), key)
                 .toString(),
             QStringLiteral("02-222-3333"));
}

// The list shows each number masked; the detail, where the clerk edits it, shows it whole.
void TestCustInfo::listMasksNumbersDetailShowsThem()
{
    // Association 10 is used because its detail shows the whole number, which sets the masked list
    // against the full detail.
    TestDealer::dealer().govNo = QStringLiteral("10");
    QVERIFY(open());
    m_form->BtnSeekClick();
    QVERIFY(selectCustomer(QStringLiteral("김가나")) > 0);
    // The texts the grid actually paints, not its stored cells, so the check covers the drawn
    // masking.
    const QStringList drawn = DrawnTexts(m_form->SGGrid());
    for (const QString &masked : {QStringLiteral("800101-1******"), QStringLiteral("900202-2******")})
        QVERIFY2(drawn.contains(masked), qPrintable(drawn.join(QLatin1Char('|'))));
    for (const QString &whole : {kJumin, QStringLiteral("900202-2345678")})
        QVERIFY(!drawn.contains(whole));
    m_form->BtnMasterClick();
    QCOMPARE(text("JuminNo"), kJumin);
}

void TestCustInfo::requiredInputs_data()
{
    QTest::addColumn<QString>("empty");
    QTest::addColumn<QString>("message");
    QTest::newRow("name") << "CustomName"
                          << "고객명을 입력해 주세요..";
    QTest::newRow("kind") << "CustomGbn"
                          << "고객구분을 선택해 주세요..";
    QTest::newRow("phone") << "Tel"
                           << "전화번호를 입력해 주세요..";
    QTest::newRow("address") << "ZipAddr"
                             << "주소를 입력해 주세요..";
}

void TestCustInfo::requiredInputs()
{
    QFETCH(QString, empty);
    QFETCH(QString, message);
    QVERIFY(open());
    // Every required input is filled and then exactly one is emptied, so each row tests a single
    // missing field.
    m_form->BtnNewClick();
    setText("CustomName", QStringLiteral("필수시험"));
    m_form->findChild<ComboBox *>(QStringLiteral("CustomGbn"))->setCurrentIndex(1);
    setText("Tel", QStringLiteral("02-1"));
    setText("ZipAddr", QStringLiteral("서울"));
    if (empty == QLatin1String("CustomGbn"))
        m_form->findChild<ComboBox *>(QStringLiteral("CustomGbn"))->setCurrentIndex(-1);
    else
        setText(empty.toLatin1().constData(), QString());
    MessageScript script;
    script.expect(message);
    m_form->BtnSaveClick();
    // The count stays at the four seeded rows, so a refused save writes nothing.
    QCOMPARE(TestDb::scalar(*m_fx.admin,
                            QStringLiteral("SELECT COUNT(*) FROM TBL_JH_Custom WHERE ShopNo = :S"),
                            {{QStringLiteral("S"), kShop}})
                 .toInt(),
             4);
}

void TestCustInfo::emptyCustomerAskedInFormOrder()
{
    QVERIFY(open());
    m_form->BtnNewClick();
    auto *kind = m_form->findChild<ComboBox *>(QStringLiteral("CustomGbn"));
    struct Step
    {
        const char *field;
        QString message;
        std::function<void()> fill;
    };
    const QList<Step> steps = {
        {"CustomName", QStringLiteral("고객명을 입력해 주세요.."),
         [this]() { setText("CustomName", QStringLiteral("순서시험")); }},
        {"CustomGbn", QStringLiteral("고객구분을 선택해 주세요.."), [kind]() { kind->setCurrentIndex(0); }},
        {"Tel", QStringLiteral("전화번호를 입력해 주세요.."),
         [this]() { setText("Tel", QStringLiteral("02-1")); }},
        {"ZipAddr", QStringLiteral("주소를 입력해 주세요.."),
         [this]() { setText("ZipAddr", QStringLiteral("서울")); }},
    };
    // Every save reports only the first missing input in form order and moves focus to it. Filling
    // that input lets the next save reach the following one.
    for (const Step &step : steps) {
        {
            MessageScript script;
            script.expect(step.message);
            m_form->BtnSaveClick();
        }
        QWidget *focus = m_form->focusWidget();
        QCOMPARE(focus ? focus->objectName() : QString(), QLatin1String(step.field));
        step.fill();
    }
    // Every required input is painted in the marker colour, the kind's drop-down list too.
    const QColor marker(231, 238, 231);
    for (const char *name : {"CustomName", "CustomGbn", "Tel", "ZipAddr"}) {
        auto *w = m_form->findChild<QWidget *>(QLatin1String(name));
        // A fixed size makes the sampled point the same for every widget: at 160×24 the pixel read
        // is (96, 12).
        w->resize(160, 24);
        const QImage shot = w->grab().toImage();
        // Right of the text, left of the arrow.
        QCOMPARE(shot.pixelColor(shot.width() * 3 / 5, shot.height() / 2), marker);
    }
}

void TestCustInfo::saveNeedsTheDetail()
{
    QVERIFY(open());
    m_form->BtnSeekClick();
    // A script with no expectations fails on any message: saving with the detail never opened asks
    // nothing.
    MessageScript script; // nothing may be asked
    m_form->BtnSaveClick();
}

void TestCustInfo::deleteRemovesTheCustomer()
{
    QVERIFY(open());
    m_form->BtnSeekClick();
    QVERIFY(selectCustomer(QStringLiteral("이다라")) > 0);
    MessageScript script;
    script.expect(QStringLiteral("선택된 고객을 삭제 하시겠습니까?"), mrYes)
        .expect(QStringLiteral("성공적으로 삭제 되었습니다"));
    m_form->BtnDeleteClick();
    QCOMPARE(listedNames(), (QStringList{"김가나", "김마바"}));
    QCOMPARE(TestDb::scalar(*m_fx.admin,
                            QStringLiteral("SELECT COUNT(*) FROM TBL_JH_Custom WHERE ShopNo = :S"),
                            {{QStringLiteral("S"), kShop}})
                 .toInt(),
             3); // the dealer's own row stays
}

void TestCustInfo::printNeedsCustomers()
{
    QVERIFY(open());
    MessageScript script;
    script.expect(QStringLiteral("인쇄할 고객이 없습니다.."));
    // No search has run, so the grid holds no customer to print.
    m_form->BtnPrintMouseUp();
}

void TestCustInfo::exportShortensPersonalNumbers()
{
    // Adds one corporation number and one business-registration number, with the second row's deal
    // day stored as NULL.
    TestDb::exec(
        *m_fx.admin,
        QStringLiteral("INSERT INTO TBL_JH_Custom (GovNo, ShopNo, CustomNo, CustomName, CustomGbn, JuminNo, "
                       "DealDay, InDate) VALUES ('80', :S, 14, '(주)시험', '법인', :J1, '20240105', NOW()), "
                       "('80', :S, 15, '시험사업자', '개인', :J2, NULL, NOW())"),
        {{QStringLiteral("S"), kShop},
         {QStringLiteral("J1"), EncryptText(QStringLiteral("110111-2222222"))},
         {QStringLiteral("J2"), EncryptText(QStringLiteral("123-45-67890"))}});
    QVERIFY(open());
    // The recorder captures the file the export writes instead of handing it to the desktop.
    Desktop::Recorder desktop(true);
    m_form->EXCEL1Click();
    QCOMPARE(desktop.files().size(), 1);
    QByteArray xml;
    // The raw XML of the shared strings and the first sheet is read with the external unzip
    // program, for the text checks below.
    for (const char *part : {"xl/sharedStrings.xml", "xl/worksheets/sheet1.xml"}) {
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"),
                    {QStringLiteral("-p"), desktop.files().first(), QLatin1String(part)});
        QVERIFY(unzip.waitForFinished());
        xml += unzip.readAllStandardOutput();
    }
    // The stored day as the grid shows it, as text.
    const QList<QList<ExportedCell>> sheet = ReadExportedSheet(desktop.files().first());
    QFile::remove(desktop.files().first());
    QVERIFY(!sheet.isEmpty());
    int dealDay = -1;
    for (int c = 0; c < sheet.first().size(); ++c)
        if (sheet.first().at(c).text == QStringLiteral("거래일"))
            dealDay = c;
    // Column 0 is not the deal day, and column 1 holds the customer name used as the key below.
    QVERIFY(dealDay > 0);
    QHash<QString, QString> days; // by customer name
    for (int r = 1; r < sheet.size(); ++r) {
        const ExportedCell cell = sheet.at(r).value(dealDay);
        // Every deal day is exported as text, not as a number cell.
        QVERIFY2(!cell.number, qPrintable(cell.text));
        days.insert(sheet.at(r).value(1).text, cell.text);
    }
    // A stored 20240105 is exported as 2024-01-05, while a NULL day is exported empty.
    QCOMPARE(days.value(QStringLiteral("(주)시험"), QStringLiteral("<none>")), QStringLiteral("2024-01-05"));
    QCOMPARE(days.value(QStringLiteral("시험사업자"), QStringLiteral("<none>")), QString());
    const QString text = QString::fromUtf8(xml);
    QVERIFY(text.contains(QStringLiteral("생년월일/(법인,사업자)번호")));
    QVERIFY(text.contains(QStringLiteral("800101")));
    // A person's number is cut to the birth date (800101), while the corporation and business
    // numbers stay whole.
    QVERIFY2(!text.contains(QStringLiteral("1234567")), "a person's number is cut to the birth date");
    QVERIFY2(text.contains(QStringLiteral("110111-2222222")), "a corporation's number stays whole");
    QVERIFY2(text.contains(QStringLiteral("123-45-67890")), "a business number stays whole");
    // The export writes one EXCEL변환 event row.
    QCOMPARE(TestDb::scalar(*m_fx.admin,
                            QStringLiteral("SELECT COUNT(*) FROM TBL_JH_SEvent_Log WHERE ShopNo = :S AND "
                                           "ScreenName = '고객관리' AND ActionName = 'EXCEL변환'"),
                            {{QStringLiteral("S"), kShop}})
                 .toInt(),
             1);
}

void TestCustInfo::addressSearchFillsTheDetail()
{
    // A relay answering address searches with three results, applied to the configuration before
    // the window opens.
    ServiceHarness services;
    QVERIFY2(services.start({{QStringLiteral("juso"), QJsonObject{{QStringLiteral("totalCount"), 3}}}}),
             qPrintable(services.error()));
    services.applyToConfig();
    QVERIFY(open());
    m_form->BtnNewClick();
    setText("ZipAddr", QStringLiteral("태평로1가"));
    PickedAddress picked;
    {
        // Picks row 2 in the address window that the search opens; the helper lives only for this
        // click.
        const ModalHelper pickSecond = PickAddressRow(2, &picked);
        m_form->JusoSeekClick();
    }
    QVERIFY(!picked.zipAddr.isEmpty());
    QCOMPARE(text("ZipAddr"), picked.zipAddr);
    QCOMPARE(text("Addr"), picked.addr);
    QCOMPARE(text("Zip"), picked.zip);
    QCOMPARE(text("LawCode"), picked.lawCode);
    // After a pick, focus moves to the detailed address edit.
    QCOMPARE(m_form->focusWidget(), m_form->findChild<QWidget *>(QStringLiteral("Addr")));
    // Cancelled: the detail keeps what it had.
    setText("ZipAddr", QStringLiteral("없는길"));
    // Closes the address window through its exit button, so the search ends without a pick.
    ModalHelper cancel([](QWidget *modal) {
        if (auto *juso = qobject_cast<TFrmJuso *>(modal))
            juso->BtnExitClick();
    });
    m_form->JusoSeekClick();
    // A cancelled search keeps the typed road text and the earlier zip and law code.
    QCOMPARE(text("ZipAddr"), QStringLiteral("없는길"));
    QCOMPARE(text("Zip"), picked.zip);
    QCOMPARE(text("LawCode"), picked.lawCode);
}

QTEST_MAIN(TestCustInfo)
#include "tst_custinfo.moc"
