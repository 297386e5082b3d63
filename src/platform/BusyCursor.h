#pragma once

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QThread>

// The hour-glass cursor for as long as it lives (or until restore()); a no-op off the UI thread.
class BusyCursor
{
public:
    BusyCursor()
    {
        auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
        if (app && QThread::currentThread() == app->thread()) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            m_active = true;
        }
    }
    ~BusyCursor() { restore(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

    void restore()
    {
        if (m_active)
            QGuiApplication::restoreOverrideCursor();
        m_active = false;
    }

private:
    bool m_active = false;
};
