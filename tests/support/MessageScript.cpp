#include "support/MessageScript.h"

#include <QTest>

MessageScript::MessageScript() : m_previous(SetMessageHandler(this)) {}

MessageScript::~MessageScript() { SetMessageHandler(m_previous); }

MessageScript &MessageScript::expect(const QString &textPart, int result)
{
    m_expected.append({textPart, result});
    return *this;
}

int MessageScript::handle(const MessageRequest &request)
{
    m_seen.append(request);
    if (m_expected.isEmpty() || !request.text.contains(m_expected.first().textPart)) {
        const QString what = QStringLiteral("unexpected message: \"%1\" (expected: \"%2\")")
                                 .arg(request.text, m_expected.isEmpty() ? QString() : m_expected.first().textPart);
        QTest::qFail(qPrintable(what), __FILE__, __LINE__);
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
