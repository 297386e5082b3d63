/*
 * Tests the first-run setup dialog (TFrmSetup) against the test database, with the settings key
 * written under a temporary config folder. initTestCase seeds four associations in
 * QUORVEN.TBL_GovInfo, three dealers in the central shop table and one in VXDATA.TBL_JH_ShopInfo;
 * removeRows deletes exactly those keys, both before seeding and at the end. init restores the
 * saved server config, resets the context, deletes any key file and builds a fresh TDM and dialog
 * for each test, and cleanup destroys them in reverse. Each test drives the dialog with QTest keys
 * and clicks, uses MessageScript to state which messages must appear, and checks fields, focus,
 * the dialog result and whether the key file exists.
 */
#include "app/USetup.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "platform/AppConfig.h"
#include "platform/Dialogs.h"
#include "platform/SettingsKey.h"
#include "support/MessageScript.h"
#include "support/ModalHelper.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Expected message texts given to MessageScript; the \r breaks and the trailing space in
// Registered are part of each text.
const QString NoAssociation = QStringLiteral("조합 서버에 연결 되지 않았습니다.");
const QString NotRegistered = QStringLiteral("등록된 상사가 아닙니다. 상사코드를 확인해주세요.");
const QString ConnectFailed = QStringLiteral("조합 서버에 연결이 되지 않습니다. !\r\r프로그램 설치를 다시 "
                                             "하시십시요!\r\r프로그램을 종료합니다");
const QString Registered =
    QStringLiteral("설치 완료 되었습니다. ,\r\r프로그램을 재시작 하세요. \r\r프로그램을 "
                   "종료합니다 ");
} // namespace

// The first-run configuration against the test database, the settings key in a temporary folder.
class TestSetup : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls initTestCase once before all tests and cleanupTestCase once after, and calls
    // init and cleanup around each test function and around each of its data rows.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void associationChoiceFillsFields();
    void codeCheckedWithinAssociation_data();
    void codeCheckedWithinAssociation();
    void leavingCodeBeforeAssociation();
    void leavingCodeWithTab();
    void requiredInputs_data();
    void requiredInputs();
    void connectionFailureEnds();
    void notRegisteredInAssociationRefused();
    void settingsWritten();
    void closeButtonEndsTheProgram();

private:
    void removeRows();
    // Children are looked up by object name on every call, so they always refer to the dialog that
    // init last built.
    QComboBox *govName() { return m_dlg->findChild<QComboBox *>(QStringLiteral("GovName")); }
    QLineEdit *edit(const char *name) { return m_dlg->findChild<QLineEdit *>(QLatin1String(name)); }
    void choose(const QString &shortName);
    void showDialog();

    QTemporaryDir m_home;
    // The six server settings as read at start, stored under "server/<key>", and put back by init
    // before each test.
    QHash<QString, QString> m_conf;
    // Read from the [test] config section; every seeded association except 남강 gets it, and it is
    // expected back in the GovPass field and as GP in the key.
    QString m_govPass;
    std::unique_ptr<SqlConnection> m_admin;
    // Rebuilt for each test; it is reset in cleanup before DM is deleted.
    std::unique_ptr<TFrmSetup> m_dlg;
};

void TestSetup::initTestCase()
{
    QString why;
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
    QVERIFY(m_home.isValid());
    qputenv("XDG_CONFIG_HOME", m_home.path().toUtf8());
    for (const char *k : {"host", "port", "tls", "ca_file", "central_password", "association_suffix"})
        m_conf.insert(QStringLiteral("server/") + QLatin1String(k),
                      AppConfig::value(QStringLiteral("server"), QLatin1String(k)));
    m_govPass = AppConfig::value(QStringLiteral("test"), QStringLiteral("gov_pass"));
    m_admin = TestDb::admin();
    removeRows();
    const QString gov =
        QStringLiteral("INSERT INTO QUORVEN.TBL_GovInfo (GovID, GovNo, GovName, GovShortName, "
                       "GovServerURL, City, GovPass, UseYN) VALUES (:Id, :No, :Name, :Short, "
                       ":Url, :City, :Pass, :Use)");
    // A null pass stores m_govPass; any non-null one stores the string in wrong. use becomes
    // UseYN.
    struct Gov
    {
        const char *id, *no, *shortName, *pass, *use;
    };
    const QString wrong = QStringLiteral("wrong-part");
    for (const Gov &g :
         {Gov{"vxshop", "80", "서울", nullptr, "Y"}, Gov{"bsshop", "12", "해안", nullptr, "Y"},
          Gov{"csshop", "13", "남강", "wrong", "Y"}, Gov{"djshop", "16", "한밭", nullptr, "N"}}) {
        TestDb::exec(*m_admin, gov,
                     {{QStringLiteral("Id"), QLatin1String(g.id)},
                      {QStringLiteral("No"), QLatin1String(g.no)},
                      {QStringLiteral("Name"), QString::fromUtf8(g.shortName) + QStringLiteral("조합")},
                      {QStringLiteral("Short"), QString::fromUtf8(g.shortName)},
                      {QStringLiteral("Url"), QStringLiteral("https://%1.example/").arg(QLatin1String(g.id))},
                      {QStringLiteral("City"), QString::fromUtf8(g.shortName)},
                      {QStringLiteral("Pass"), g.pass ? wrong : m_govPass},
                      {QStringLiteral("Use"), QLatin1String(g.use)}});
    }
    const QString shop =
        QStringLiteral("INSERT INTO QUORVEN.TBL_ShopInfo (GovNo, ShopNo, ShopName, ShopShortName) "
                       "VALUES (:Gov, :Shop, :Name, :Short)");
    // Dealer 7701 belongs to GovNo 80 (서울) and 7702 to 12 (해안). 7703 is under 80 but has no
    // association-side row, so it passes the code lookup and is refused only at OK.
    for (const auto &[govNo, shopNo, shortName] :
         {std::tuple{"80", "7701", "칠칠"}, std::tuple{"12", "7702", "해안칠"},
          std::tuple{"80", "7703", "미등록"}})
        TestDb::exec(*m_admin, shop,
                     {{QStringLiteral("Gov"), QLatin1String(govNo)},
                      {QStringLiteral("Shop"), QLatin1String(shopNo)},
                      {QStringLiteral("Name"), QString::fromUtf8(shortName) + QStringLiteral("모터스")},
                      {QStringLiteral("Short"), QString::fromUtf8(shortName)}});
    // Only 7701 is registered on the association side. settingsWritten expects this row's PrgID
    // and ShopShortName as PID and SN, while the ShopShortName field shows 칠칠 from the central
    // row.
    TestDb::exec(
        *m_admin,
        QStringLiteral("INSERT INTO VXDATA.TBL_JH_ShopInfo (ShopNo, GovNo, PrgID, ShopName, ShopShortName, "
                       "State) VALUES ('7701', '80', 'VX7701-01', '칠칠모터스', '칠칠상사', '영업')"));
}

// Deletes by the seeded keys only, so rows left by an aborted run do not collide with the inserts
// in initTestCase.
void TestSetup::removeRows()
{
    TestDb::exec(*m_admin,
                 QStringLiteral("DELETE FROM QUORVEN.TBL_GovInfo WHERE GovID IN ('vxshop', 'bsshop', "
                                "'csshop', 'djshop')"));
    TestDb::exec(*m_admin,
                 QStringLiteral("DELETE FROM QUORVEN.TBL_ShopInfo WHERE ShopNo IN ('7701', '7702', '7703')"));
    TestDb::exec(*m_admin,
                 QStringLiteral("DELETE FROM VXDATA.TBL_JH_ShopInfo WHERE ShopNo IN ('7701', '7703')"));
}

void TestSetup::cleanupTestCase()
{
    // m_admin stays null when initTestCase skipped before connecting, and then nothing was seeded.
    if (m_admin)
        removeRows();
}

// Deleting the key file here lets each test expect SettingsKey::exists() to be false until the
// dialog writes the file. DM is connected before the dialog is constructed.
void TestSetup::init()
{
    AppConfig::setValues(m_conf);
    ResetContext();
    QFile::remove(SettingsKey::filePath());
    DM = new TDM;
    QVERIFY(DM->FDDataConnect());
    m_dlg = std::make_unique<TFrmSetup>();
}

void TestSetup::cleanup()
{
    m_dlg.reset();
    delete DM;
}

void TestSetup::choose(const QString &shortName)
{
    // findText matches the whole item text. A failing QVERIFY returns only from this helper, so
    // the calling test keeps running after the failure is recorded.
    const int index = govName()->findText(shortName);
    QVERIFY(index >= 0);
    govName()->setCurrentIndex(index);
}

void TestSetup::showDialog()
{
    m_dlg->show();
    // The tests type keys and compare focusWidget, so the dialog must be the active window before
    // they start.
    QVERIFY(QTest::qWaitForWindowActive(m_dlg.get()));
}

// Before a choice, the list is in an order other than insertion (남강, 서울, 해안), nothing is selected
// and ComName is already filled. Choosing 서울 fills GovNo 80 (hidden) and the read-only URL, ID and
// masked password, then moves focus to ShopNo.
void TestSetup::associationChoiceFillsFields()
{
    showDialog();
    QStringList names;
    for (int i = 0; i < govName()->count(); ++i)
        names << govName()->itemText(i);
    QCOMPARE(names, (QStringList{QStringLiteral("남강"), QStringLiteral("서울"), QStringLiteral("해안")}));
    QCOMPARE(govName()->currentText(), QString());
    QVERIFY(edit("ShopShortName")->text().isEmpty());
    QVERIFY(!edit("ComName")->text().isEmpty());

    choose(QStringLiteral("서울"));
    QCOMPARE(edit("GovNo")->text(), QStringLiteral("80"));
    QCOMPARE(edit("GovURL")->text(), QStringLiteral("https://vxshop.example/"));
    QCOMPARE(edit("GovID")->text(), QStringLiteral("vxshop"));
    QCOMPARE(edit("GovPass")->text(), m_govPass);
    QCOMPARE(edit("GovPass")->echoMode(), QLineEdit::Password);
    QVERIFY(edit("GovPass")->displayText() != m_govPass);
    QVERIFY(edit("GovURL")->isReadOnly() && edit("GovID")->isReadOnly() && edit("GovPass")->isReadOnly());
    QVERIFY(!edit("GovNo")->isVisible());
    QCOMPARE(QApplication::focusWidget(), edit("ShopNo"));

    choose(QStringLiteral("해안"));
    QCOMPARE(edit("GovNo")->text(), QStringLiteral("12"));
    QCOMPARE(edit("GovID")->text(), QStringLiteral("bsshop"));
}

void TestSetup::codeCheckedWithinAssociation_data()
{
    QTest::addColumn<QString>("association");
    QTest::addColumn<QString>("code");
    // An empty shortName makes the test expect NotRegistered and check that the code stays
    // selected in a focused ShopNo.
    QTest::addColumn<QString>("shortName"); // empty: not registered there

    QTest::newRow("registered in the chosen association") << "서울"
                                                          << "7701"
                                                          << "칠칠";
    QTest::newRow("registered only in another association") << "서울"
                                                            << "7702"
                                                            << "";
    QTest::newRow("the other association's own dealer") << "해안"
                                                        << "7702"
                                                        << "해안칠";
    QTest::newRow("first association's dealer from the other") << "해안"
                                                               << "7701"
                                                               << "";
    QTest::newRow("unknown code") << "서울"
                                  << "9999"
                                  << "";
}

// Return in ShopNo looks the code up only within the chosen association. For example, 서울 with 7702
// finds a dealer under GovNo 12, not 80, so NotRegistered is shown and "7702" is left selected for
// retyping.
void TestSetup::codeCheckedWithinAssociation()
{
    QFETCH(QString, association);
    QFETCH(QString, code);
    QFETCH(QString, shortName);
    showDialog();
    choose(association);
    QTest::keyClicks(edit("ShopNo"), code);
    MessageScript script;
    if (shortName.isEmpty())
        script.expect(NotRegistered);
    QTest::keyClick(edit("ShopNo"), Qt::Key_Return);
    QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    QCOMPARE(edit("ShopShortName")->text(), shortName);
    if (shortName.isEmpty()) {
        QCOMPARE(QApplication::focusWidget(), edit("ShopNo"));
        QCOMPARE(edit("ShopNo")->selectedText(), code);
    } else {
        QVERIFY(QApplication::focusWidget() != edit("ShopNo"));
    }
}

// Leaving ShopNo with Tab before an association is chosen shows NoAssociation, sends focus back to
// GovName and does no lookup.
void TestSetup::leavingCodeBeforeAssociation()
{
    showDialog();
    edit("ShopNo")->setFocus();
    QTest::keyClicks(edit("ShopNo"), QStringLiteral("7701"));
    MessageScript script;
    script.expect(NoAssociation);
    QTest::keyClick(edit("ShopNo"), Qt::Key_Tab);
    QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    QCOMPARE(QApplication::focusWidget(), govName());
    QVERIFY(edit("ShopShortName")->text().isEmpty());
}

void TestSetup::leavingCodeWithTab()
{
    showDialog();
    choose(QStringLiteral("서울"));
    QTest::keyClicks(edit("ShopNo"), QStringLiteral("7701"));
    // With nothing expected, an empty seen() proves that leaving with Tab ran the same lookup as
    // Return without showing any message.
    MessageScript script; // no message expected
    QTest::keyClick(edit("ShopNo"), Qt::Key_Tab);
    QCOMPARE(edit("ShopShortName")->text(), QStringLiteral("칠칠"));
    QVERIFY(script.seen().isEmpty());
}

// Each row leaves out one required input: hint is the message OK must show, and focusName is the
// widget that must get focus afterwards.
void TestSetup::requiredInputs_data()
{
    QTest::addColumn<QString>("association");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("focusName");
    QTest::newRow("no association") << ""
                                    << "관할조합을 선택해주세요."
                                    << "GovName";
    QTest::newRow("no dealer code") << "서울"
                                    << "상사코드를 입력해 주세요.."
                                    << "ShopNo";
}

void TestSetup::requiredInputs()
{
    QFETCH(QString, association);
    QFETCH(QString, hint);
    QFETCH(QString, focusName);
    showDialog();
    if (!association.isEmpty())
        choose(association);
    MessageScript script;
    script.expect(hint);
    QTest::mouseClick(m_dlg->findChild<QPushButton *>(QStringLiteral("BtnOk")), Qt::LeftButton);
    QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    QCOMPARE(QApplication::focusWidget()->objectName(), focusName);
    QVERIFY(m_dlg->isVisible());
    // A missing input keeps the dialog open and writes no key file.
    QVERIFY(!SettingsKey::exists());
}

void TestSetup::connectionFailureEnds()
{
    showDialog();
    // Clicking OK tries the association login with the stored password. It fails here, so exactly
    // one message is shown, the dialog closes without mrOk and FDGov stays closed.
    choose(QStringLiteral("남강")); // its password part does not open the association account
    edit("ShopNo")->setText(QStringLiteral("7701"));
    MessageScript script;
    script.expect(ConnectFailed);
    QTest::mouseClick(m_dlg->findChild<QPushButton *>(QStringLiteral("BtnOk")), Qt::LeftButton);
    QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    QCOMPARE(script.seen().size(), 1);
    QVERIFY(!m_dlg->isVisible());
    QVERIFY(m_dlg->result() != mrOk);
    QVERIFY(!DM->FDGov.isOpen());
    QVERIFY(!SettingsKey::exists());
}

void TestSetup::notRegisteredInAssociationRefused()
{
    showDialog();
    choose(QStringLiteral("서울"));
    edit("ShopNo")->setText(QStringLiteral("7703")); // in the central table, not in the association's
    MessageScript script;
    script.expect(NotRegistered);
    QTest::mouseClick(m_dlg->findChild<QPushButton *>(QStringLiteral("BtnOk")), Qt::LeftButton);
    QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    QVERIFY(m_dlg->isVisible());
    // The refusal leaves the dialog open with result 0, not a rejected result.
    QCOMPARE(m_dlg->result(), 0);
    QCOMPARE(QApplication::focusWidget(), edit("ShopNo"));
    QVERIFY(!SettingsKey::exists());
}

// The full path: 서울 with 7701 closes the dialog with mrOk, opens FDGov, sets the dealer's govId
// and writes the key file.
void TestSetup::settingsWritten()
{
    showDialog();
    choose(QStringLiteral("서울"));
    edit("ShopNo")->setText(QStringLiteral("7701"));
    MessageScript script;
    script.expect(Registered);
    QTest::mouseClick(m_dlg->findChild<QPushButton *>(QStringLiteral("BtnOk")), Qt::LeftButton);
    QVERIFY2(script.allShown(), qPrintable(script.pendingText()));
    QCOMPARE(m_dlg->result(), int(mrOk));
    QVERIFY(!m_dlg->isVisible());
    QCOMPARE(TestDealer::dealer().govId, QStringLiteral("vxshop"));
    QVERIFY(DM->FDGov.isOpen());

    QVERIFY(SettingsKey::exists());
    // Owner and user read and write flags only, with no group or other bits, so no one else can
    // read the key.
    QCOMPARE(QFile::permissions(SettingsKey::filePath()), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                              QFileDevice::ReadUser | QFileDevice::WriteUser);
    QSettings key(SettingsKey::filePath(), QSettings::IniFormat);
    const QHash<QString, QString> expected{{QStringLiteral("GU"), QStringLiteral("https://vxshop.example/")},
                                           {QStringLiteral("GI"), QStringLiteral("vxshop")},
                                           {QStringLiteral("GP"), m_govPass},
                                           {QStringLiteral("SC"), QStringLiteral("7701")},
                                           {QStringLiteral("CN"), edit("ComName")->text()},
                                           {QStringLiteral("SN"), QStringLiteral("칠칠상사")},
                                           {QStringLiteral("PID"), QStringLiteral("VX7701-01")}};
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QCOMPARE(key.value(it.key()).toString(), it.value());
    // Checking the count as well means an extra key in the file fails the test.
    QCOMPARE(key.allKeys().size(), expected.size());
}

void TestSetup::closeButtonEndsTheProgram()
{
    // RunSetup builds and runs its own dialog. Resetting m_dlg first leaves that dialog as the
    // only FrmSetup, which ModalHelper's callback closes with BtnClose.
    m_dlg.reset();
    ModalHelper closer([](QWidget *w) {
        QCOMPARE(w->objectName(), QStringLiteral("FrmSetup"));
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("BtnClose")), Qt::LeftButton);
    });
    QVERIFY(RunSetup() != mrOk);
    QVERIFY(closer.ran());
    QVERIFY(!SettingsKey::exists());
}

QTEST_MAIN(TestSetup)
#include "tst_setup.moc"
