#include "support/TestFailure.h"

#include <QTest>

namespace {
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
