/*
 * Routes the test kit's failures to the innermost live FailureRecorder, to QTest at the caller's
 * location, or to the log when no test function is running. It also runs each test function of a
 * test object in a qExec of its own.
 */
#include "support/TestFailure.h"

#include <QMetaMethod>
#include <QTest>

namespace {
// Recorders form a stack through m_previous: each constructor pushes itself and each destructor
// restores the one before, so they must end in reverse order of creation.
TestKit::FailureRecorder *recorder = nullptr;
}

TestKit::FailureRecorder::FailureRecorder() : m_previous(recorder)
{
    recorder = this;
}

TestKit::FailureRecorder::~FailureRecorder()
{
    recorder = m_previous;
}

void TestKit::fail(const QString &text, const std::source_location &where)
{
    if (recorder) {
        recorder->record(text);
        return;
    }
    // Outside a test function (a fixture torn down after the run) there is no test to fail.
    if (!QTest::currentTestFunction()) {
        qCritical("%s:%u: %s", where.file_name(), unsigned(where.line()), qPrintable(text));
        return;
    }
    QTest::qFail(qPrintable(text), where.file_name(), int(where.line()));
}

int TestKit::execEachFunction(QObject *test, int argc, char **argv)
{
    if (argc > 1)
        return QTest::qExec(test, argc, argv);
    static const QByteArrayList fixtures = {"initTestCase", "cleanupTestCase", "init", "cleanup"};
    const QMetaObject *meta = test->metaObject();
    int failures = 0;
    // methodOffset skips the slots inherited from base classes. Each qExec given a single function
    // name also runs that object's initTestCase and cleanupTestCase around it.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        const QByteArray name = method.name();
        if (method.methodType() != QMetaMethod::Slot || method.access() != QMetaMethod::Private ||
            method.parameterCount() != 0 || fixtures.contains(name) || name.endsWith("_data"))
            continue;
        try {
            failures += QTest::qExec(test, {QString::fromLocal8Bit(argv[0]), QString::fromLatin1(name)});
        } catch (...) {
            // The test library has reported "Caught unhandled exception" for the function.
            ++failures;
        }
    }
    // The result is the sum of the failure counts of all the runs.
    return failures;
}
