#include "app/AppControl.h"
#include "app/Commands.h"
#include "app/FormRegistry.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "support/MainWindowFixture.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"
#include "support/WindowKit.h"
#include "widgets/ImageButton.h"

#include <QAction>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

// The main window's command bar: the menu actions and picture buttons enabled by what is registered,
// shown by the association's gates, the picture buttons' pop-ups, through the main window.
class TestCommandBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void statesFollowRegistration();
    void gatesShowAndHide_data();
    void gatesShowAndHide();
    void popUpOpensBelowItsButton();
    void buttonsCarryTheirCaptions();

private:
    QTemporaryDir m_home;
    std::unique_ptr<SqlConnection> m_admin;
};

static const QString kDanji = QStringLiteral("T8");
static const QString kIp = QStringLiteral("203.0.113.81");

void TestCommandBar::initTestCase()
{
    QString why;
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
    QVERIFY(m_home.isValid());
    qputenv("XDG_CONFIG_HOME", m_home.path().toUtf8());
    SetTerminationStopsLoop(false);
    m_admin = TestDb::admin(QStringLiteral("VXDATA"));
}

void TestCommandBar::init()
{
    ResetContext();
    ResetProgramTermination();
    SqlConnection::setIdleCheckMs(0);
    QVERIFY(TestDealer::login({.gov = {}}));
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_ShopIP WHERE DanjiNo = :D"),
                 {{QStringLiteral("D"), kDanji}});
}

void TestCommandBar::cleanup()
{
    TestDb::exec(*m_admin, QStringLiteral("DELETE FROM TBL_JH_ShopIP WHERE DanjiNo = :D"),
                 {{QStringLiteral("D"), kDanji}});
    delete DM;
    DM = nullptr;
}

// Every command of the table: its action, its button and the pop-up items that run it.
void TestCommandBar::statesFollowRegistration()
{
    MainWindowFixture main;
    main.showBeforeLogin();
    auto states = [&main](bool registered) {
        for (const Command &c : MainCommands()) {
            const bool on = registered || c.opens == CommandOpens::Own;
            // A hidden action is disabled as well (Qt).
            const QAction *action = main->findChild<QAction *>(QLatin1String(c.action));
            QCOMPARE(action->isEnabled(), on && action->isVisible());
            if (c.button)
                QCOMPARE(main->findChild<TImageButton *>(QLatin1String(c.button))->isButtonEnabled(), on);
        }
        for (const PopUpItem &item : PopUpItems()) {
            const Command *c = FindCommand(QLatin1String(item.command));
            const QAction *action = main->findChild<QAction *>(QLatin1String(item.action));
            QCOMPARE(action->isEnabled(),
                     (registered || c->opens == CommandOpens::Own) && action->isVisible());
        }
    };
    // Nothing registered in this test: only the main window's own commands.
    states(false);
    for (const Command &c : MainCommands()) {
        if (c.opens == CommandOpens::Child)
            FormRegistry::RegisterForm(QLatin1String(c.form), [](const Dealer &) { return nullptr; });
        else if (c.opens == CommandOpens::Runner)
            FormRegistry::RegisterRunner(QLatin1String(c.form), [](TFrmMain *) {});
    }
    main->UpdateCommandStates();
    states(true);
    for (const Command &c : MainCommands()) {
        if (c.form) {
            FormRegistry::UnregisterForm(QLatin1String(c.form));
            FormRegistry::UnregisterRunner(QLatin1String(c.form));
        }
    }
    main->UpdateCommandStates();
    states(false);
}

void TestCommandBar::gatesShowAndHide_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<bool>("ipRegistered"); // the outside address registered for the dealer's complex
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("shown");
    QTest::newRow("dealer switch, address registered") << "80" << true << "N24" << true;
    QTest::newRow("dealer switch, address not registered") << "80" << false << "N24" << false;
    QTest::newRow("55 hides the toll menu item") << "55" << false << "N6" << false;
    QTest::newRow("55 keeps the toll button") << "55" << false << "BtnHi" << true;
    QTest::newRow("45 hides the toll button") << "45" << false << "BtnHi" << false;
    QTest::newRow("fees item shown in 11") << "11" << false << "N28" << true;
    QTest::newRow("fees item as designed in 80") << "80" << false << "N28" << false;
}

void TestCommandBar::gatesShowAndHide()
{
    QFETCH(QString, gov);
    QFETCH(bool, ipRegistered);
    QFETCH(QString, control);
    QFETCH(bool, shown);
    if (ipRegistered)
        TestDb::exec(*m_admin, QStringLiteral("INSERT INTO TBL_JH_ShopIP (DanjiNo, IP) VALUES (:D, :I)"),
                     {{QStringLiteral("D"), kDanji}, {QStringLiteral("I"), kIp}});
    MainWindowFixture main;
    main.showBeforeLogin();
    TestDealer::dealer().govNo = gov;
    TestDealer::dealer().danjiNo = kDanji;
    gOutIP = kIp;
    main->ApplySwitches();
    if (auto *action = main->findChild<QAction *>(control))
        QCOMPARE(action->isVisible(), shown);
    else
        QCOMPARE(!main->findChild<QWidget *>(control)->isHidden(), shown);
    // Only the association's own bar shows.
    QCOMPARE(main->findChild<QWidget *>(QStringLiteral("PaBtn"))->isVisible(), UsesPictureButtons(gov));
    QCOMPARE(main->findChild<QWidget *>(QStringLiteral("ADocP"))->isVisible(), !UsesPictureButtons(gov));
}

void TestCommandBar::popUpOpensBelowItsButton()
{
    MainWindowFixture main;
    main.showBeforeLogin();
    TestDealer::dealer().govNo = QStringLiteral("80");
    main->ApplySwitches();
    auto *button = main->findChild<TImageButton *>(QStringLiteral("BtnInfoMg"));
    auto *menu = main->findChild<QMenu *>(QStringLiteral("PmInfoMg"));
    QVERIFY(button && menu);
    QVERIFY(click(main.get(), "BtnInfoMg"));
    QTRY_VERIFY(menu->isVisible());
    // Just below the button, from its left edge unless the screen's edge moves it left.
    const QPoint at = button->mapToGlobal(QPoint(10, button->height() + 5));
    QCOMPARE(menu->y(), at.y());
    QVERIFY(menu->x() <= at.x());
    QVERIFY(menu->screen()->geometry().contains(menu->geometry()));
    menu->hide();
}

// The caption is drawn on the picture; the accessible name keeps it.
void TestCommandBar::buttonsCarryTheirCaptions()
{
    MainWindowFixture main;
    main.showBeforeLogin();
    const QList<TImageButton *> buttons =
        main->findChild<QWidget *>(QStringLiteral("PaBtn"))->findChildren<TImageButton *>();
    QVERIFY(!buttons.isEmpty());
    for (const TImageButton *b : buttons) {
        QVERIFY2(b->text().isEmpty(), qPrintable(b->objectName()));
        QVERIFY2(!b->accessibleName().isEmpty(), qPrintable(b->objectName()));
        QCOMPARE(b->size(), QSize(72, 40));
    }
    QCOMPARE(main->findChild<TImageButton *>(QStringLiteral("BtnSaleShop"))->accessibleName(),
             QStringLiteral("대장관리"));
}

QTEST_MAIN(TestCommandBar)
#include "tst_commandbar.moc"
