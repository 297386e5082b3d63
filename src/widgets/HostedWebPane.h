#pragma once

#include "widgets/WebPane.h"

#include <QByteArray>

// A web pane whose browser runs in a process of its own (the program started with --web-host), its
// window put inside this pane's native window. Every pane of the program shares the one host, and with
// it one browser engine: the engine takes a second or more of the thread that starts it and tens of
// megabytes, neither of them this process's. The host starts with the first pane and ends when the last
// one goes. One line per message each way, each naming its pane by a number: to the host "warm 0",
// "open N WINDOW",
// "size N W H", "silent N 0|1", "load N URL", "js N SCRIPT" (URL and SCRIPT in base64), "close N"; from
// the host "loaded N 1|0", "closed N".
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
    void send(const QByteArray &word, const QByteArray &rest = {});
    // Tells the host about this pane: its window, size and silence.
    void open();
    // The slot's native window where the slot lies in the window around it. Qt does not move it when a
    // widget between them moves (a tab page laid out after the window shows).
    void placeSlot();

    QWidget *m_slot;
    int m_id;
    QUrl m_url;
};

// Starts the host of program and its engine before the first pane asks for them (an engine pane made
// ahead, which the first pane takes); does nothing when a host runs.
void WarmWebHost(const QString &program);

// The host's side, in a process started with --web-host: shows a pane of the embedded browser
// (WebPane's module) inside each native window the process that started it names, and follows the lines
// read from its standard input; ends when that input closes. Reads pelmora.conf as the program does (the
// program hands it the file it loaded through PELMORA_CONF). Call with the application object made and
// the browser's module set (WebPane::useModule).
int RunWebHost();
