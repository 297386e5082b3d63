#pragma once

#include <QWidget>
#include <functional>
#include <memory>

// Acts on the next modal window from a timer, so that a test can drive a real exec().
class ModalHelper
{
public:
    using Action = std::function<void(QWidget *modal)>;
    // Arms the action before the code that opens the modal window runs. The action runs once, as soon
    // as a modal window is active (gives up after timeoutMs and records that).
    explicit ModalHelper(Action action, int timeoutMs = 5000);
    ~ModalHelper();
    bool ran() const { return *m_ran; }

private:
    std::shared_ptr<bool> m_ran;
    std::shared_ptr<bool> m_alive;
};

// Presses the apply button of the next pick list (TFrmSeek) that shows: its current row is taken.
[[nodiscard]] std::unique_ptr<ModalHelper> PickCurrentRow();
