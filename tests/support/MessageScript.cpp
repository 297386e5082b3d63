/*
 * Installs itself as the message handler for its lifetime and puts the previous handler back on
 * destruction. Each request is recorded, matched against the head of the expectation queue and
 * answered with its planned result. A request that matches nothing fails the test, unless
 * acceptAny has set an answer.
 */
#include "support/MessageScript.h"

#include "support/TestFailure.h"

#include <QTest>

MessageScript::MessageScript(const std::source_location &where)
    : m_previous(SetMessageHandler(this)), m_where(where)
{}

MessageScript::~MessageScript()
{
    SetMessageHandler(m_previous);
    // A test that already failed stopped early; its missing messages say nothing new.
    if (!m_expected.isEmpty() && !QTest::currentTestFailed())
        TestKit::fail(QStringLiteral("expected message never shown: \"%1\"").arg(pendingText()), m_where);
}

MessageScript &MessageScript::expect(const QString &textPart, int result)
{
    m_expected.append({textPart, result});
    return *this;
}

MessageScript &MessageScript::acceptAny(int answer)
{
    m_acceptAny = answer;
    return *this;
}

int MessageScript::handle(const MessageRequest &request)
{
    m_seen.append(request);
    // Only the oldest pending expectation is tried, so expected messages must arrive in order; one
    // that comes early counts as unmatched.
    const bool named = !m_expected.isEmpty() && request.text.contains(m_expected.first().textPart);
    if (!named && m_acceptAny) {
        if (request.results.size() <= 1)
            return request.results.isEmpty() ? int(mrOk) : request.results.first();
        // Results {mrYes, mrNo} with answer mrYes give mrYes; results {mrOk, mrCancel} give mrOk,
        // the first button.
        return request.results.contains(*m_acceptAny) ? *m_acceptAny : request.results.first();
    }
    if (!named) {
        const QString what =
            QStringLiteral("unexpected message: \"%1\" (expected: \"%2\")")
                .arg(request.text, m_expected.isEmpty() ? QString() : m_expected.first().textPart);
        TestKit::fail(what, m_where);
        // After the failure, a declining answer lets the code under test take its cancel path.
        return request.kind == MessageRequest::YesNo ? mrNo : mrCancel;
    }
    return m_expected.takeFirst().result;
}

QString MessageScript::pendingText() const
{
    QStringList parts;
    for (const Expectation &e : m_expected)
        parts << e.textPart;
    return parts.join(QStringLiteral(" | "));
}
