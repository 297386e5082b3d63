#pragma once

#include "app/UMain.h"
#include "support/TestDealer.h"
#include "support/WindowKit.h"
#include "widgets/ComboBox.h"

#include <QRect>
#include <QSize>
#include <QTest>
#include <QTimer>
#include <memory>

// The main window as a window test opens it: its login timer stopped (the test logs in itself, or
// needs no login), and its child windows opened through their commands as a user opens them.
// Header only: only the tests that link the main window use it.
class MainWindowFixture
{
public:
    // A new main window in place of the one before, not shown.
    TFrmMain *make()
    {
        m_main.reset();
        m_main = std::make_unique<TFrmMain>(TestDealer::dealer());
        m_main->TmLogIn()->stop();
        return m_main.get();
    }
    // A new main window shown at size with the association's switches, as after a login.
    TFrmMain *show(QSize size = kSize)
    {
        showBeforeLogin(size);
        m_main->ApplySwitches();
        return m_main.get();
    }
    // A new main window shown at size as before the login: the association's switches not applied.
    TFrmMain *showBeforeLogin(QSize size = kSize)
    {
        make()->resize(size);
        m_main->show();
        return m_main.get();
    }
    // The search panel's staff lists hold names and their numbers, as the login fills them.
    void setStaff(const QStringList &names, const QStringList &numbers)
    {
        m_main->findChild<ComboBox *>(QStringLiteral("EmpName"))->addItems(names);
        m_main->findChild<ComboBox *>(QStringLiteral("EmpNo"))->addItems(numbers);
    }
    // The child window T that the command action opens, as a user opens it (the main window made and
    // shown first when there is none); nullptr, the test failed, when the command or the window does
    // not open.
    template<class T> T *openByCommand(const char *action)
    {
        if (!m_main)
            show();
        if (!triggerAction(m_main.get(), action))
            return nullptr;
        T *form = m_main->findChild<T *>();
        if (!form)
            QTest::qFail(
                qPrintable(QStringLiteral("%1 opened no %2")
                               .arg(QLatin1String(action), QLatin1String(T::staticMetaObject.className()))),
                __FILE__, __LINE__);
        return form;
    }

    TFrmMain *get() const { return m_main.get(); }
    TFrmMain *operator->() const { return m_main.get(); }
    explicit operator bool() const { return bool(m_main); }
    void reset() { m_main.reset(); }

private:
    static constexpr QSize kSize{1300, 900};
    std::unique_ptr<TFrmMain> m_main;
};
