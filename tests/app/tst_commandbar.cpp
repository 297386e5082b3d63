/*
 * Qt Test of the main window's command bar against a test database, skipped when no database is
 * available. Before and after each test, the TBL_JH_ShopIP rows for kDanji are deleted and a test
 * dealer is logged in. Each test builds a MainWindowFixture, shows it before login, changes form
 * registration or the dealer's govNo, then calls UpdateCommandStates or ApplySwitches and reads
 * actions, buttons and menus back by their object names.
 */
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
#include <optional>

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
    // Configuration read or written under XDG_CONFIG_HOME lands in the temporary directory that
    // lives as long as the test object.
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
    // Deleting here as well as in cleanup means a row left by an aborted run cannot change the
    // gates of the next test.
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
            // A command is expected on when its form is registered or when it opens the main
            // window's own code (CommandOpens::Own).
            const bool on = registered || c.opens == CommandOpens::Own;
            // A hidden action is disabled as well (Qt).
            const QAction *action = main->findChild<QAction *>(QLatin1String(c.action));
            // The action is expected enabled only when it is also visible; the button is compared
            // with on alone, whatever its visibility.
            QCOMPARE(action->isEnabled(), on && action->isVisible());
            if (c.button)
                QCOMPARE(main->findChild<TImageButton *>(QLatin1String(c.button))->isButtonEnabled(), on);
        }
        for (const PopUpItem &item : PopUpItems()) {
            // Every pop-up item names a command of the table, so the result is dereferenced
            // without a check.
            const Command *c = FindCommand(QLatin1String(item.command));
            const QAction *action = main->findChild<QAction *>(QLatin1String(item.action));
            QCOMPARE(action->isEnabled(),
                     (registered || c->opens == CommandOpens::Own) && action->isVisible());
        }
    };
    // Nothing registered in this test: only the main window's own commands.
    states(false);
    for (const Command &c : MainCommands()) {
        // Registration alone is tested: the form factory returns nullptr and the runner does
        // nothing.
        if (c.opens == CommandOpens::Child)
            FormRegistry::RegisterForm(QLatin1String(c.form), [](const Dealer &) { return nullptr; });
        else if (c.opens == CommandOpens::Runner)
            FormRegistry::RegisterRunner(QLatin1String(c.form), [](TFrmMain *) {});
    }
    // States are recomputed only here, so they must be refreshed after registering and before
    // states(true) reads them.
    main->UpdateCommandStates();
    states(true);
    for (const Command &c : MainCommands()) {
        if (c.form) {
            // Both kinds are unregistered for each command with a form, whichever kind was
            // registered, so states(false) can show everything off again.
            FormRegistry::UnregisterForm(QLatin1String(c.form));
            FormRegistry::UnregisterRunner(QLatin1String(c.form));
        }
    }
    main->UpdateCommandStates();
    states(false);
}

// What each association's gates show and hide, read from the controls themselves: a gate gone leaves a
// control as the design has it, which shows most of them.
void TestCommandBar::gatesShowAndHide_data()
{
    QTest::addColumn<QString>("gov");
    QTest::addColumn<bool>("ipRegistered"); // the outside address registered for the dealer's complex
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("hidden");
    // Each row gives the association number, whether the address is registered, the names that
    // must show and the names that must hide; names in neither list are not checked, apart from N8
    // and the two bars below.
    QTest::newRow("10") << "10" << false << QStringList{"N27", "BtnCDF", "ADocP"}
                        << QStringList{"N7", "BtnJesi", "N21", "BtnGovNews", "PaBtn"};
    QTest::newRow("11") << "11" << false << QStringList{"N27", "N23", "BtnSaleMg", "N28", "N29", "PaBtn"}
                        << QStringList{"N7", "N21", "ADocP", "N24"};
    QTest::newRow("12") << "12" << false << QStringList{"ADocP"}
                        << QStringList{"N21", "PaBtn", "N24", "N27", "BtnCDF"};
    QTest::newRow("13") << "13" << false << QStringList{"N23", "BtnSaleMg", "PaBtn"}
                        << QStringList{"N7", "BtnJesi", "ADocP", "N27", "BtnCDF"};
    QTest::newRow("14") << "14" << false << QStringList{"N27", "ADocP"} << QStringList{"N7", "BtnJesi"};
    QTest::newRow("16") << "16" << false << QStringList{"N27", "BtnCDF", "ADocP"}
                        << QStringList{"N21", "PaBtn"};
    QTest::newRow("30") << "30" << false << QStringList{"N21", "BtnGovNews", "N27", "ADocP"}
                        << QStringList{"PaBtn"};
    QTest::newRow("31") << "31" << false << QStringList{"N27", "ADocP"} << QStringList{"N7", "BtnJesi"};
    QTest::newRow("45") << "45" << false << QStringList{"ADocP", "N7", "BtnJesi"}
                        << QStringList{"N6", "BtnHi", "N9", "BtnDoc", "N5", "BtnPoint", "N27", "BtnCDF"};
    QTest::newRow("55") << "55" << false << QStringList{"N27", "ADocP", "BtnHi", "BtnDoc", "BtnDemo"}
                        << QStringList{"N6", "N9", "N10", "N14", "N20"};
    QTest::newRow("80") << "80" << false << QStringList{"N23", "BtnSaleMg", "N27", "PaBtn"}
                        << QStringList{"ADocP", "N24", "N28"};
    // Compared with row "80", the registered address turns N24 from hidden to shown.
    QTest::newRow("80, address registered") << "80" << true << QStringList{"N24"} << QStringList{};
    QTest::newRow("99, address registered")
        << "99" << true << QStringList{"N23", "BtnSaleMg", "N27", "ADocP", "N24"} << QStringList{"PaBtn"};
}

void TestCommandBar::gatesShowAndHide()
{
    QFETCH(QString, gov);
    QFETCH(bool, ipRegistered);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, hidden);
    if (ipRegistered)
        TestDb::exec(*m_admin, QStringLiteral("INSERT INTO TBL_JH_ShopIP (DanjiNo, IP) VALUES (:D, :I)"),
                     {{QStringLiteral("D"), kDanji}, {QStringLiteral("I"), kIp}});
    MainWindowFixture main;
    main.showBeforeLogin();
    TestDealer::dealer().govNo = gov;
    TestDealer::dealer().danjiNo = kDanji;
    gOutIP = kIp;
    // The switches read the dealer and the address set just above, so they are applied after both.
    main->ApplySwitches();
    // A control's own visibility (a button of the bar the association does not use is hidden with
    // its bar).
    const auto visible = [&main](const QString &name) -> std::optional<bool> {
        // Actions are looked up before widgets. A name found as neither gives nullopt and fails
        // both checks, so a misspelt name cannot pass.
        if (auto *action = main->findChild<QAction *>(name))
            return action->isVisible();
        if (auto *widget = main->findChild<QWidget *>(name))
            return !widget->isHidden();
        return std::nullopt;
    };
    for (const QString &name : shown)
        QVERIFY2(visible(name) == std::optional<bool>(true), qPrintable(name));
    for (const QString &name : hidden)
        QVERIFY2(visible(name) == std::optional<bool>(false), qPrintable(name));
    // What no gate touches stays as designed.
    QVERIFY(visible(QStringLiteral("N8")) == std::optional<bool>(true));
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
    // Hidden so that the pop-up does not remain open once the test ends.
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
    // One button's accessible name is compared with its exact caption text.
    QCOMPARE(main->findChild<TImageButton *>(QStringLiteral("BtnSaleShop"))->accessibleName(),
             QStringLiteral("대장관리"));
}

QTEST_MAIN(TestCommandBar)
#include "tst_commandbar.moc"
