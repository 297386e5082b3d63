#pragma once

#include "platform/Dialogs.h"

#include <QList>
#include <QString>
#include <optional>
#include <source_location>

// Stands in for the message dialogs during a test: each expected message (matched by a part of its
// text) gets its planned answer; a message nobody expected fails the test, and so does an expected
// message still missing when the script goes out of scope.
class MessageScript : public MessageHandler
{
public:
    explicit MessageScript(const std::source_location &where = std::source_location::current());
    ~MessageScript() override;
    MessageScript(const MessageScript &) = delete;
    MessageScript &operator=(const MessageScript &) = delete;

    // Expects a message whose text contains textPart; answers with result (mrOk for one-button boxes).
    MessageScript &expect(const QString &textPart, int result = mrOk);
    // Accepts every message no expectation names, in place of failing: a box with one button gets
    // mrOk, a question answer (when it is one of its buttons, else its first button). For a test
    // that counts the messages of many actions rather than naming each.
    MessageScript &acceptAny(int answer = mrYes);
    int handle(const MessageRequest &request) override;

    const QList<MessageRequest> &seen() const { return m_seen; }
    // True when every expected message was shown.
    bool allShown() const { return m_expected.isEmpty(); }
    QString pendingText() const;

private:
    struct Expectation
    {
        QString textPart;
        int result;
    };
    QList<Expectation> m_expected;
    QList<MessageRequest> m_seen;
    MessageHandler *m_previous;
    std::optional<int> m_acceptAny;
    std::source_location m_where;
};
