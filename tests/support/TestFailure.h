#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QTest>
#include <source_location>

// How the test kit reports a failure: to the running test, or to a recorder in the kit's own tests.
namespace TestKit {
// Fails the running test at where (the caller's line); with a FailureRecorder alive, records the text.
void fail(const QString &text, const std::source_location &where = std::source_location::current());

// While it lives, the kit's failures are collected here instead of failing the test.
class FailureRecorder
{
public:
    FailureRecorder();
    ~FailureRecorder();
    FailureRecorder(const FailureRecorder &) = delete;
    FailureRecorder &operator=(const FailureRecorder &) = delete;

    const QStringList &texts() const { return m_texts; }
    void record(const QString &text) { m_texts.append(text); }

private:
    QStringList m_texts;
    FailureRecorder *m_previous;
};

// Runs every test function of test in a run of its own, so that an exception escaping one (the query
// class throws on every database error) fails that function alone and the others still run. With
// arguments (functions named on the command line, options) it is one ordinary run.
int execEachFunction(QObject *test, int argc, char **argv);
} // namespace TestKit

// QTEST_GUILESS_MAIN, each test function in a run of its own (TestKit::execEachFunction).
#define TESTKIT_GUILESS_MAIN_EACH_FUNCTION(TestObject)                                                       \
    int main(int argc, char *argv[])                                                                         \
    {                                                                                                        \
        QCoreApplication app(argc, argv);                                                                    \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                             \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return TestKit::execEachFunction(&tc, argc, argv);                                                   \
    }
