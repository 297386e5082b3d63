#include "lib/ActionGuard.h"
#include "lib/ActionFailure.h"

#include "data/SqlQuery.h"
#include "lib/FormRoutines.h"
#include "platform/Dialogs.h"
#include "platform/Http.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QThread>
#include <QWidget>

namespace {
Q_LOGGING_CATEGORY(lcAction, "pelmora.action", QtWarningMsg)

bool onUiThread()
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    return app && QThread::currentThread() == app->thread();
}

QString ownerName(const QWidget *owner)
{
    if (!owner)
        return QStringLiteral("-");
    return owner->objectName().isEmpty() ? QString::fromLatin1(owner->metaObject()->className())
                                         : owner->objectName();
}

// A server out of reach, a save that met another desk's or a cluster node not ready: what to do goes
// below the window's own text.
bool SaysWhyBelow(const SqlError &e)
{
    return ConnectionFailureOf(e) != SqlConnectionFailure::None || IsWriteConflict(e) || IsNodeNotReady(e);
}

// The message of a failed action: the window's own text and the error's words (plain text) as options
// say.
QString FailureText(QString reason, bool refusal, bool noServer, const ActionOptions &options)
{
    // The message seam reads HTML; the error's words are plain text from outside.
    reason = reason.toHtmlEscaped();
    QString text = reason;
    const QString &failure = options.failureText;
    // The window's text says what did not happen; a server out of reach says why and what to do below.
    if (noServer && !failure.isEmpty())
        text = failure.contains(QLatin1String("%1")) ? failure.arg(reason)
                                                     : failure + QStringLiteral("\r\r") + reason;
    else if (options.refusalOnSecondLine && !failure.isEmpty())
        text = refusal ? failure + QLatin1Char('\r') + reason : failure;
    else if (!failure.isEmpty())
        text = failure.contains(QLatin1String("%1")) ? failure.arg(reason) : failure;
    return text;
}

bool guarded(QWidget *owner, const std::function<void()> &action, const ActionOptions &options)
{
    // An override cursor the caller had set is the caller's; one the action left behind is taken down.
    const bool ui = onUiThread();
    const bool hadOverride = ui && QGuiApplication::overrideCursor();
    QString reason;
    bool refusal = false;
    bool noServer = false;
    try {
        action();
        return true;
    } catch (const SqlError &e) {
        qCDebug(lcAction).noquote() << ownerName(owner) << "database error" << e.code() << "at"
                                    << e.where().file_name() << e.where().line() << e.message();
        reason = SqlErrorText(e);
        refusal = e.sqlState() == QLatin1String("45000");
        noServer = SaysWhyBelow(e);
    } catch (const ConvertError &e) {
        qCDebug(lcAction).noquote() << ownerName(owner) << "conversion error" << e.message();
        reason = e.message();
    } catch (const Http::Error &e) {
        qCDebug(lcAction).noquote() << ownerName(owner) << "web error" << int(e.failure()) << e.status()
                                    << e.message();
        reason = e.message();
    }
    if (ui && !hadOverride) {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
    StyledShowMessage(FailureText(reason, refusal, noServer, options), options.style);
    return false;
}
} // namespace

QString SqlFailureText(const SqlError &error, const ActionOptions &options)
{
    return FailureText(SqlErrorText(error), error.sqlState() == QLatin1String("45000"), SaysWhyBelow(error),
                       options);
}

ActionOptions RefusalOnSecondLine(const QString &failureText)
{
    ActionOptions options;
    options.failureText = failureText;
    options.refusalOnSecondLine = true;
    return options;
}

bool IgnoreSqlErrorUnlessLost(const std::function<void()> &step)
{
    try {
        step();
        return true;
    } catch (const SqlError &e) {
        if (IsConnectionError(e))
            throw;
        return false;
    }
}

bool RunAction(QWidget *owner, const std::function<void()> &action, const ActionOptions &options)
{
    return guarded(owner, action, options);
}

bool RunAction(QWidget *owner, const std::function<void()> &action, int style)
{
    ActionOptions options;
    options.style = style;
    return guarded(owner, action, options);
}

bool RunAction(QWidget *owner, const std::function<void()> &action, const QString &failureText, int style)
{
    ActionOptions options;
    options.failureText = failureText;
    options.style = style;
    return guarded(owner, action, options);
}
