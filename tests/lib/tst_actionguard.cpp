/*
 * Tests for RunAction, ConnectAction, RefusalOnSecondLine and IgnoreSqlErrorUnlessLost. When a
 * guarded callable throws a database, web or date-conversion error, RunAction returns false after
 * one message, and MessageScript records that message's text and style. Helper functions throw
 * each kind of error, and data rows pick them by index from arrays of function pointers. cleanup
 * pops any override cursor left after each test so it cannot reach the next one; several tests
 * also check that the guard itself removed cursors set inside the action. One test needs a live
 * database from TestDb and skips without one.
 */
#include "data/SqlQuery.h"
#include "lib/ActionGuard.h"
#include "lib/FormRoutines.h"
#include "platform/BusyCursor.h"
#include "platform/Http.h"
#include "support/MessageScript.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QWidget>
#include <stdexcept>

// The action guard: what a failing action shows, how often, and the cursor it leaves.
class TestActionGuard : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void refusedProcedureShownOnce();
    void failuresShown_data();
    void failuresShown();
    void windowTextInPlaceOfReason_data();
    void windowTextInPlaceOfReason();
    void refusalOnSecondLine_data();
    void refusalOnSecondLine();
    void connectedHandlerRunsGuarded();
    void connectedHandlerTakesSignalArguments();
    void leftOverCursorTakenDownCallersKept();
    void successShowsNothing();
    void otherExceptionsPassThrough();
    void ignoredErrorsButALostServer_data();
    void ignoredErrorsButALostServer();
};

namespace {
// Collects the text of every message the script saw, in the order they came.
QList<QString> texts(const MessageScript &script)
{
    QList<QString> out;
    for (const MessageRequest &r : script.seen())
        out << r.text;
    return out;
}

// Month 13 is not a valid date, so ParseDateText throws the conversion error that failuresShown
// expects as "'20241399' is not a valid date".
void throwConvert()
{
    ParseDateText(QStringLiteral("20241399"));
}

// The Http::Error it throws reports Http::Failure::BadRequest, as failuresShown checks.
void throwHttp()
{
    // An unsupported scheme fails before any connection is tried.
    Http::require(Http::get(QStringLiteral("gopher://127.0.0.1/x")));
}

void throwSql()
{
    // A procedure's refusal; its third argument is the exact text the guard is expected to show.
    throw SqlError(1644, QStringLiteral("45000"), QStringLiteral("대장을 찾을 수 없습니다."));
}

void throwConnectionLost()
{
    throw SqlError(2013, QStringLiteral("HY000"), QStringLiteral("Lost connection to server during query"));
}

void throwCannotConnect()
{
    throw SqlError(2002, QStringLiteral("HY000"),
                   QStringLiteral("Can't connect to server on '127.0.0.1' (115)"));
}

// The text shown for a lost connection; refusalOnSecondLine expects it again after a blank line
// under the caller's text.
const QString kLostText = QStringLiteral(
    "서버에 연결할 수 없습니다.\r작업 중에 서버와의 연결이 끊어졌습니다. 네트워크 연결을 확인하고 잠시 "
    "후 다시 시도해 주세요. 방금 한 작업이 반영되었는지는 다시 조회하여 확인해 주세요.");

void throwDeadlock()
{
    throw SqlError(1213, QStringLiteral("40001"),
                   QStringLiteral("Deadlock found when trying to get lock; try restarting transaction"));
}

// The database text holds HTML-special characters, which must reach the message as entities so it
// shows as plain text.
void throwSqlWithMarkup()
{
    throw SqlError(1062, QStringLiteral("23000"),
                   QStringLiteral("Duplicate entry '<b>T8</b> & \"1\"' for key"));
}
} // namespace

// Runs after every test function and pops override cursors until none is left.
void TestActionGuard::cleanup()
{
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

// Calls a stored procedure with values it refuses. The refusal must be shown once, in style 4, and
// the BusyCursor set inside must be gone afterwards. QFAIL is reached only if exec returns without
// an error.
void TestActionGuard::refusedProcedureShownOnce()
{
    QString why;
    if (!TestDb::available(&why))
        QSKIP(qPrintable(why));
    auto gov = TestDb::association(QStringLiteral("vxshop"));
    QWidget owner;
    MessageScript script;
    script.expect(QStringLiteral("등록되지 않은 상사입니다."));
    const bool ok = RunAction(&owner, [&] {
        BusyCursor busy;
        SqlQuery q(gov.get());
        q.setSql(QStringLiteral("CALL SP_JH_ReturnSave(:GovNo, :BaseNo, :GoodNo, :DemoNo, :ReturnGbn, "
                                ":ReturnBigo, :Gbn, :ShopNo)"));
        q.bind(QStringLiteral("GovNo"), QStringLiteral("80"));
        q.bind(QStringLiteral("BaseNo"), QStringLiteral("1"));
        q.bind(QStringLiteral("GoodNo"), QStringLiteral("999999999"));
        q.bind(QStringLiteral("DemoNo"), QStringLiteral("0"));
        q.bind(QStringLiteral("ReturnGbn"), QStringLiteral("반환"));
        q.bind(QStringLiteral("ReturnBigo"), QString());
        q.bind(QStringLiteral("Gbn"), QStringLiteral("원부"));
        q.bind(QStringLiteral("ShopNo"), QStringLiteral("ZZ999"));
        q.exec();
        QFAIL("the procedure did not refuse");
    });
    QVERIFY(!ok);
    QCOMPARE(texts(script), QList<QString>{QStringLiteral("등록되지 않은 상사입니다.")});
    QCOMPARE(script.seen().first().style, 4);
    QVERIFY(!QGuiApplication::overrideCursor());
}

// kind indexes the actions array in failuresShown, and style is passed to RunAction and must come
// back on the message. The web row's expected text is empty because the test takes it from the
// thrown error.
void TestActionGuard::failuresShown_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("expected");
    QTest::newRow("conversion, style 4") << 0 << 4 << QStringLiteral("'20241399' is not a valid date");
    QTest::newRow("web, style 2") << 1 << 2 << QString();
    QTest::newRow("database, style 1") << 2 << 1 << QStringLiteral("대장을 찾을 수 없습니다.");
    QTest::newRow("database words as plain text")
        << 3 << 4 << QStringLiteral("Duplicate entry '&lt;b&gt;T8&lt;/b&gt; &amp; &quot;1&quot;' for key");
    // A server that cannot be reached is reported only in Korean, without the server's own English
    // words.
    QTest::newRow("server out of reach: said in Korean alone")
        << 4 << 4
        << QStringLiteral(
               "서버에 연결할 수 없습니다.\r데이터베이스 서버가 응답하지 않습니다. 네트워크 연결을 "
               "확인하고 잠시 후 다시 시도해 주세요. 계속되면 전산 담당자에게 알려 주세요.");
    QTest::newRow("connection lost: said in Korean alone") << 5 << 4 << kLostText;
}

void TestActionGuard::failuresShown()
{
    QFETCH(int, kind);
    QFETCH(int, style);
    QFETCH(QString, expected);
    void (*const actions[])() = {throwConvert,       throwHttp,          throwSql,
                                 throwSqlWithMarkup, throwCannotConnect, throwConnectionLost};
    // The web error's text is not fixed, so the test throws it once directly, checks its failure
    // kind, and expects its HTML-escaped message.
    if (kind == 1) {
        try {
            throwHttp();
            QFAIL("no web failure");
        } catch (const Http::Error &e) {
            QCOMPARE(e.failure(), Http::Failure::BadRequest);
            QVERIFY(!e.message().isEmpty());
            expected = e.message().toHtmlEscaped();
        }
    }
    MessageScript script;
    script.expect(expected);
    // A null owner is accepted.
    QVERIFY(!RunAction(nullptr, actions[kind], style));
    QCOMPARE(texts(script), QList<QString>{expected});
    QCOMPARE(script.seen().first().style, style);
}

// A text given as the third argument replaces the reason; a %1 in it is filled with the database
// text after a \r.
void TestActionGuard::windowTextInPlaceOfReason_data()
{
    QTest::addColumn<QString>("failureText");
    QTest::addColumn<QString>("shown");
    QTest::newRow("own text alone") << QStringLiteral("저장이 되지 않습니다 !, 조금후에 다시 하세요")
                                    << QStringLiteral("저장이 되지 않습니다 !, 조금후에 다시 하세요");
    QTest::newRow("own text with reason")
        << QStringLiteral("조회 오류 발생 하였습니다.\r%1")
        << QStringLiteral("조회 오류 발생 하였습니다.\r대장을 찾을 수 없습니다.");
}

void TestActionGuard::windowTextInPlaceOfReason()
{
    QFETCH(QString, failureText);
    QFETCH(QString, shown);
    MessageScript script;
    script.expect(shown);
    QVERIFY(!RunAction(nullptr, throwSql, failureText));
    QCOMPARE(texts(script), QList<QString>{shown});
}

// RefusalOnSecondLine puts the given text first. A refusal's words follow after one \r; a lost
// connection or a deadlock adds its explanation after a blank line; a conversion error shows the
// given text alone.
void TestActionGuard::refusalOnSecondLine_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("shown");
    const QString failed = QStringLiteral("저장이 되지 않습니다 !, 조금후에 다시 하세요");
    QTest::newRow("refusal: its words below") << 0 << failed + QStringLiteral("\r대장을 찾을 수 없습니다.");
    QTest::newRow("lost connection: why below") << 1 << failed + QStringLiteral("\r\r") + kLostText;
    QTest::newRow("conversion: the text alone") << 2 << failed;
    QTest::newRow("another desk saved at once: what to do below")
        << 3
        << failed +
               QStringLiteral("\r\r다른 자리에서 같은 때에 저장하여 저장하지 못했습니다.\r아무것도 저장되지 "
                              "않았습니다. 다시 저장해 주세요.");
}

void TestActionGuard::refusalOnSecondLine()
{
    QFETCH(int, kind);
    QFETCH(QString, shown);
    void (*const actions[])() = {throwSql, throwConnectionLost, throwConvert, throwDeadlock};
    MessageScript script;
    script.expect(shown);
    QVERIFY(!RunAction(nullptr, actions[kind],
                       RefusalOnSecondLine(QStringLiteral("저장이 되지 않습니다 !, 조금후에 다시 하세요"))));
    QCOMPARE(texts(script), QList<QString>{shown});
}

namespace {
// Seek counts its calls and then throws a lost connection, so the guard must catch it; Take
// records each value it receives.
class Window : public QWidget
{
public:
    int runs = 0;
    void Seek()
    {
        ++runs;
        throwConnectionLost();
    }
    void Take(int v) { values << v; }
    QList<int> values;
};
} // namespace

// One click runs both connected handlers, each guarded on its own, so both messages appear even
// though the first handler failed.
void TestActionGuard::connectedHandlerRunsGuarded()
{
    auto *window = new Window;
    auto *button = new QPushButton(window);
    ConnectAction(button, &QPushButton::clicked, window, &Window::Seek);
    ConnectAction(
        button, &QPushButton::clicked, window, [] { throwSql(); },
        RefusalOnSecondLine(QStringLiteral("삭제가 되지 않습니다")));
    {
        MessageScript script;
        script.expect(QStringLiteral("서버와의 연결이 끊어졌습니다"))
            .expect(QStringLiteral("삭제가 되지 않습니다\r대장을"));
        button->click();
        QCOMPARE(window->runs, 1);
        QCOMPARE(texts(script).size(), 2);
    }
    // The connection ends with its window.
    auto *other = new QPushButton;
    ConnectAction(other, &QPushButton::clicked, window, &Window::Seek);
    delete window;
    MessageScript quiet;
    other->click();
    QVERIFY(quiet.seen().isEmpty());
    delete other;
}

// A handler that takes the int gets the signal's value; the one that takes nothing is still
// called, once, and the signal's argument is dropped.
void TestActionGuard::connectedHandlerTakesSignalArguments()
{
    Window window;
    auto *spin = new QSpinBox(&window);
    int count = 0;
    ConnectAction(spin, &QSpinBox::valueChanged, &window, &Window::Take);
    ConnectAction(spin, &QSpinBox::valueChanged, &window, [&count] { ++count; });
    ConnectAction(spin, &QSpinBox::valueChanged, &window, [&window](int v) { window.Take(-v); });
    MessageScript script;
    spin->setValue(7);
    QCOMPARE(window.values, (QList<int>{7, -7}));
    QCOMPARE(count, 1);
}

// Two override cursors set inside a failing action must both be removed by the guard.
void TestActionGuard::leftOverCursorTakenDownCallersKept()
{
    {
        MessageScript script;
        script.expect(QStringLiteral("not a valid date"));
        QVERIFY(!RunAction(nullptr, [] {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            QGuiApplication::setOverrideCursor(Qt::BusyCursor);
            throwConvert();
        }));
        QVERIFY(!QGuiApplication::overrideCursor());
    }
    // A busy cursor of the caller around the guard is the caller's to end.
    MessageScript script;
    script.expect(QStringLiteral("대장을"));
    BusyCursor outer;
    QVERIFY(!RunAction(nullptr, [] {
        BusyCursor inner;
        throwSql();
    }));
    // The cursor that remains is the outer BusyCursor's WaitCursor, and restore() ends it.
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    outer.restore();
    QVERIFY(!QGuiApplication::overrideCursor());
}

// On success RunAction returns true, runs the action once, shows nothing, and BusyCursor's
// destructor removes its cursor.
void TestActionGuard::successShowsNothing()
{
    MessageScript script;
    int runs = 0;
    QVERIFY(RunAction(nullptr, [&] {
        BusyCursor busy;
        ++runs;
    }));
    QCOMPARE(runs, 1);
    QVERIFY(script.seen().isEmpty());
    QVERIFY(!QGuiApplication::overrideCursor());
}

// An exception that is not one of the handled failures leaves RunAction unchanged and shows no
// message.
void TestActionGuard::otherExceptionsPassThrough()
{
    MessageScript script;
    QVERIFY_THROWS_EXCEPTION(std::logic_error,
                             RunAction(nullptr, [] { throw std::logic_error("programming error"); }));
    QVERIFY(script.seen().isEmpty());
}

// A step whose database error may be passed over: false for a refusal or a deadlock, but a lost or
// unreachable server goes on to the caller, and so does any other exception.
void TestActionGuard::ignoredErrorsButALostServer_data()
{
    QTest::addColumn<int>("step");        // index into the steps below
    QTest::addColumn<QString>("outcome"); // "ran", "ignored", "database error" or "other error" passed on
    QTest::newRow("no error") << 0 << "ran";
    QTest::newRow("refusal") << 1 << "ignored";
    QTest::newRow("deadlock") << 2 << "ignored";
    QTest::newRow("connection lost") << 3 << "database error";
    QTest::newRow("server unreachable") << 4 << "database error";
    QTest::newRow("not a database error") << 5 << "other error";
}

void TestActionGuard::ignoredErrorsButALostServer()
{
    QFETCH(int, step);
    QFETCH(QString, outcome);
    // Index 0 is a lambda without captures, which converts to the same function-pointer type as
    // the named throwers.
    void (*const steps[])() = {[] {},       throwSql, throwDeadlock, throwConnectionLost, throwCannotConnect,
                               throwConvert};
    MessageScript script;
    QString seen;
    try {
        seen = IgnoreSqlErrorUnlessLost(steps[step]) ? QStringLiteral("ran") : QStringLiteral("ignored");
    } catch (const SqlError &) {
        seen = QStringLiteral("database error");
    } catch (...) {
        seen = QStringLiteral("other error");
    }
    QCOMPARE(seen, outcome);
    // IgnoreSqlErrorUnlessLost must show no message in any of these cases, whether it ignores the
    // error or passes it on.
    QVERIFY(script.seen().isEmpty());
}

// As in the other test file, the moc include is required because the Q_OBJECT class is declared
// here.
QTEST_MAIN(TestActionGuard)
#include "tst_actionguard.moc"
