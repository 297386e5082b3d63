#pragma once

#include "widgets/WebHostProtocol.h"

#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QSize>

#include <functional>
#include <map>
#include <memory>

class WebDownload;
class WebPane;

// The web host's side, in the program started with --web-host: shows a pane of the embedded browser
// (WebPane::create) inside each native window the program names and follows the program's lines
// (WebHostProtocol.h). What a page asks of the user (its file button, a file it sends) goes to the
// program, whose dialogs ask over the pane's window; the host waits for the answer. A pane closed while
// the page waits leaves the program's window at once and is deleted once the page's call has returned.
class WebHostLoop : public QObject
{
public:
    using Writer = std::function<void(const QByteArray &line)>;
    // writer takes each line for the program (without its line end).
    explicit WebHostLoop(Writer writer);
    ~WebHostLoop() override;

    // One line from the program.
    void take(const QByteArray &line);
    // Ends every wait for the program (its input closed): what was asked is taken as declined.
    void stop();
    // The pane shown for the program's pane number; nullptr when there is none (or it was closed).
    WebPane *pane(int id) const;

private:
    struct Shown
    {
        std::unique_ptr<WebPane> pane;
        int waits = 0;       // calls of the page waiting for the program
        bool closed = false; // closed while it waited: deleted once the last wait returns
        QSize size;          // the program's pane's
    };
    // A wait for the program's answer about a pane.
    struct Wait
    {
        QEventLoop loop;
        QStringList files;
        QString path;
    };

    void reply(const WebHostProtocol::FromHost &message);
    void open(int id, quint64 window);
    void close(int id);
    // Sends message and runs the events until the program answers key (or the pane closes).
    void waitForProgram(int id, int key, Wait &wait, const WebHostProtocol::FromHost &message);
    void answer(int key, const std::function<void(Wait &)> &fill);
    QStringList askFiles(int id, bool multiple, const QStringList &accepted);
    void offerDownload(int id, WebDownload *download);

    Writer m_writer;
    std::map<int, Shown> m_panes;
    std::unique_ptr<WebPane> m_spare;              // made ahead by Warm, for the next pane
    std::map<int, std::pair<int, Wait *>> m_waits; // by key: the pane and its wait
    std::map<int, QPointer<WebDownload>> m_downloads;
    int m_lastKey = 0;
    bool m_stopped = false;
};

// Whether the program was started as the web host: "--web-host", then "--ca-file FILE" when the program
// has a CA file (pelmora.conf [tls] ca_file).
bool IsWebHostCall(int argc, char *argv[]);

// The host's process: reads the program's lines from its standard input and ends when that input
// closes. Trusts the CAs of the file its --ca-file names beside the system's; reads no pelmora.conf.
// Call with the application object made and the browser's module set (WebPane::useModule).
int RunWebHost();
