// Linked into every test program: a message that no script expects fails the running test at once,
// naming the message, instead of opening a real box that nobody answers.
#include "platform/Dialogs.h"
#include "support/TestFailure.h"

namespace {
class UnscriptedMessages : public MessageHandler
{
public:
    int handle(const MessageRequest &request) override
    {
        TestKit::fail(QStringLiteral("unscripted message: \"%1\"").arg(request.text));
        return request.kind == MessageRequest::YesNo ? mrNo : mrCancel;
    }
};

UnscriptedMessages handler;
[[maybe_unused]] const bool installed = (SetMessageHandler(&handler), true);
} // namespace
