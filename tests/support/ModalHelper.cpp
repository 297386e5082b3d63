/*
 * Polls the event loop every 10 ms for an active modal widget and runs the action on the first one
 * found. The flags and the clock are shared pointers, so pending timers can outlive the helper;
 * the destructor's alive flag stops them.
 */
#include "support/ModalHelper.h"

#include "lib/USeek.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace {
void poll(ModalHelper::Action action, std::shared_ptr<bool> ran, std::shared_ptr<bool> alive,
          std::shared_ptr<QElapsedTimer> clock, int timeoutMs)
{
    if (!*alive)
        return;
    if (QWidget *w = QApplication::activeModalWidget()) {
        *ran = true;
        action(w);
        return;
    }
    // Past the timeout, polling stops and ran stays false.
    if (clock->elapsed() > timeoutMs)
        return;
    QTimer::singleShot(10, [=]() { poll(action, ran, alive, clock, timeoutMs); });
}
} // namespace

ModalHelper::ModalHelper(Action action, int timeoutMs)
    : m_ran(std::make_shared<bool>(false)), m_alive(std::make_shared<bool>(true))
{
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    auto ran = m_ran;
    auto alive = m_alive;
    // The first poll waits for the event loop, so it runs inside the exec() the test starts next.
    QTimer::singleShot(0, [=]() { poll(action, ran, alive, clock, timeoutMs); });
}

ModalHelper::~ModalHelper()
{
    *m_alive = false;
}

std::unique_ptr<ModalHelper> PickCurrentRow()
{
    return std::make_unique<ModalHelper>([](QWidget *modal) {
        if (auto *seek = qobject_cast<TFrmSeek *>(modal); seek && seek->isVisible())
            seek->BtnApplyClick();
    });
}
