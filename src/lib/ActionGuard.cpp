#include "lib/ActionGuard.h"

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

bool guarded(QWidget *owner, const std::function<void()> &action, const QString *failureText, int style)
{
    // An override cursor the caller had set is the caller's; one the action left behind is taken down.
    const bool ui = onUiThread();
    const bool hadOverride = ui && QGuiApplication::overrideCursor();
    QString reason;
    try {
        action();
        return true;
    } catch (const SqlError &e) {
        qCDebug(lcAction).noquote() << ownerName(owner) << "database error" << e.code() << "at"
                                    << e.where().file_name() << e.where().line() << e.message();
        reason = e.message();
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
    // The message seam reads HTML; the error's words are plain text from outside.
    reason = reason.toHtmlEscaped();
    QString text = reason;
    if (failureText)
        text = failureText->contains(QLatin1String("%1")) ? failureText->arg(reason) : *failureText;
    StyledShowMessage(text, style);
    return false;
}
} // namespace

bool RunAction(QWidget *owner, const std::function<void()> &action, int style)
{
    return guarded(owner, action, nullptr, style);
}

bool RunAction(QWidget *owner, const std::function<void()> &action, const QString &failureText, int style)
{
    return guarded(owner, action, &failureText, style);
}
