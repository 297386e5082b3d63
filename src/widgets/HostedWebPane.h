#pragma once

#include "widgets/WebPane.h"

#include <QByteArray>

class QProcess;

// A web pane whose browser runs in a process of its own (the program started with --web-host), its
// window put inside this pane's native window. Starting the browser engine takes a second or more of
// the thread that starts it; in the other process it holds none of this process's windows.
// One line per message each way: to the host "size W H", "silent 0|1", "load URL", "js SCRIPT"
// (URL and SCRIPT in base64); from the host "loaded 1|0".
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

private:
    void startHost();
    void send(const QByteArray &line);
    void readHost();

    QString m_program;
    QWidget *m_slot;
    QProcess *m_host = nullptr;
    QUrl m_url;
    QByteArray m_pending; // what the host said, up to its next line end
};

// The host's side, in a process started with --web-host WINDOW: shows a pane of the embedded browser
// (WebPane::create) inside the native window WINDOW of the process that started it and follows the
// lines read from its standard input; ends when that input closes. Reads pelmora.conf as the program
// does (the program hands it the file it loaded through PELMORA_CONF). Call with the application object
// made and the browser's module set (WebPane::useModule).
int RunWebHost(const QString &window);
