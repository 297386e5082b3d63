#pragma once

#include <QString>
#include <QStringList>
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
} // namespace TestKit
