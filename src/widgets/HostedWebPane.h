#pragma once

#include "widgets/WebPane.h"

#include <QByteArray>

class QLabel;

// A web pane whose browser runs in a process of its own (the program started with --web-host), its
// window put inside this pane's native window. Every pane of the program shares the one host, and with
// it one browser engine: the engine takes a second or more of the thread that starts it and tens of
// megabytes, neither of them this process's. The host starts with the first pane and ends when the last
// one goes; a host that ends while panes remain is started again and each pane's page loaded again. The
// two ends speak WebHostProtocol.h, each message naming its pane by a number. What a page asks of the
// user (its file button, a file it sends) is asked here, with the program's dialogs over the pane's
// window. The host's window shows only where the pane is not covered by the widgets stacked above it.
class HostedWebPane : public WebPane
{
    Q_OBJECT

public:
    HostedWebPane(const QString &program, QWidget *parent = nullptr);
    ~HostedWebPane() override;
    void navigate(const QUrl &url) override;
    void setSilent(bool silent) override;
    void runJavaScript(const QString &script) override;
    QUrl url() const override { return m_url; }
    // The native window the host's window is put in.
    QWidget *slot() const { return m_slot; }
    // The host's process id; 0 while none runs.
    qint64 hostPid() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class WebHostLink;
    // Tells the host about this pane: its window, size and silence (and its page, again).
    void open();
    // The slot's native window where the slot lies in the window around it. Qt does not move it when a
    // widget between them moves (a tab page laid out after the window shows).
    void placeSlot();
    // The slot's window (and with it the host's) clipped to what the widgets above it leave uncovered.
    void clipSlot();
    void clipLater();

    QWidget *m_slot;
    QLabel *m_waiting; // said while the host shows no page here
    int m_id;
    QUrl m_url;
    bool m_clipPending = false;
};

// Starts the host of program and its engine before the first pane asks for them (an engine pane made
// ahead, which the first pane takes); does nothing when a host runs.
void WarmWebHost(const QString &program);
