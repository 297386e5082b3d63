/*
 * Keeps the installed navigation in a file-level pointer. Install replaces it and emits a static
 * notifier's signal, so every update registered through WhenInstalled runs again after each
 * install while its context lives.
 */
#include "app/Navigation.h"

#include <QObject>

namespace {
Navigation *current = nullptr;

class InstallNotifier : public QObject
{
    Q_OBJECT
signals:
    void installed();
};

InstallNotifier &notifier()
{
    static InstallNotifier n;
    return n;
}
} // namespace

Navigation *Navigation::Current()
{
    return current;
}

void Navigation::Install(Navigation *navigation)
{
    current = navigation;
    emit notifier().installed();
}

QMetaObject::Connection Navigation::WhenInstalled(QObject *context, std::function<void()> update)
{
    return QObject::connect(&notifier(), &InstallNotifier::installed, context, std::move(update));
}

#include "Navigation.moc"
