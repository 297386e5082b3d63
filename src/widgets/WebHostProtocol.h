#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <variant>

// The lines the program and its web host (HostedWebPane.h) speak: one message a line, its word, the
// number of the pane it is about, then its fields (numbers as digits, texts and addresses in base64, a
// list as its items joined by ',', "-" for an empty text or list). Each message is declared once here,
// with its word and its fields in order; both ends encode and decode through this file only.
namespace WebHostProtocol {

// To the host.
struct Warm // make the engine's first pane ahead
{
    static constexpr const char *word = "warm";
    int pane = 0;
    template<class F> void fields(F &&f) { f(pane); }
};
struct Open // show pane inside the program's native window
{
    static constexpr const char *word = "open";
    int pane = 0;
    quint64 window = 0;
    template<class F> void fields(F &&f)
    {
        f(pane);
        f(window);
    }
};
struct Size
{
    static constexpr const char *word = "size";
    int pane = 0;
    int width = 0;
    int height = 0;
    template<class F> void fields(F &&f)
    {
        f(pane);
        f(width);
        f(height);
    }
};
struct Silent
{
    static constexpr const char *word = "silent";
    int pane = 0;
    bool silent = false;
    template<class F> void fields(F &&f)
    {
        f(pane);
        f(silent);
    }
};
struct Load
{
    static constexpr const char *word = "load";
    int pane = 0;
    QUrl url;
    template<class F> void fields(F &&f)
    {
        f(pane);
        f(url);
    }
};
struct Script
{
    static constexpr const char *word = "js";
    int pane = 0;
    QString script;
    template<class F> void fields(F &&f)
    {
        f(pane);
        f(script);
    }
};
struct Close
{
    static constexpr const char *word = "close";
    int pane = 0;
    template<class F> void fields(F &&f) { f(pane); }
};
struct Chosen // the answer to Choose: the files the user chose, none when declined
{
    static constexpr const char *word = "chosen";
    int pane = 0;
    QStringList files;
    template<class F> void fields(F &&f)
    {
        f(pane);
        f(files);
    }
};
struct SaveTo // the answer to Download: where to save it, empty to cancel it
{
    static constexpr const char *word = "saveto";
    int pane = 0;
    int download = 0;
    QString path;
    template<class F> void fields(F &&f)
    {
        f(pane);
        f(download);
        f(path);
    }
};
struct CancelDownload
{
    static constexpr const char *word = "cancel";
    int pane = 0;
    int download = 0;
    template<class F> void fields(F &&f)
    {
        f(pane);
        f(download);
    }
};
using ToHost = std::variant<Warm, Open, Size, Silent, Load, Script, Close, Chosen, SaveTo, CancelDownload>;

// From the host.
struct Loaded
{
    static constexpr const char *word = "loaded";
    int pane = 0;
    bool ok = false;
    template<class F> void fields(F &&f)
    {
        f(pane);
        f(ok);
    }
};
struct Closed
{
    static constexpr const char *word = "closed";
    int pane = 0;
    template<class F> void fields(F &&f) { f(pane); }
};
struct Choose // the page's file button: the program asks the user (the host waits for Chosen)
{
    static constexpr const char *word = "choose";
    int pane = 0;
    bool multiple = false;
    QStringList accepted; // MIME types ("image/*") and extensions (".jpg") the page accepts
    template<class F> void fields(F &&f)
    {
        f(pane);
        f(multiple);
        f(accepted);
    }
};
struct Download // the page sends a file: the program asks where (the host waits for SaveTo)
{
    static constexpr const char *word = "download";
    int pane = 0;
    int download = 0;
    QString suggestedName;
    QUrl url;
    template<class F> void fields(F &&f)
    {
        f(pane);
        f(download);
        f(suggestedName);
        f(url);
    }
};
struct Progress
{
    static constexpr const char *word = "progress";
    int pane = 0;
    int download = 0;
    qint64 received = 0;
    qint64 total = -1;
    template<class F> void fields(F &&f)
    {
        f(pane);
        f(download);
        f(received);
        f(total);
    }
};
struct Finished
{
    static constexpr const char *word = "finished";
    int pane = 0;
    int download = 0;
    int state = 0; // WebDownload::State
    QString failure;
    template<class F> void fields(F &&f)
    {
        f(pane);
        f(download);
        f(state);
        f(failure);
    }
};
using FromHost = std::variant<Loaded, Closed, Choose, Download, Progress, Finished>;

// The line of a message, without its line end.
QByteArray encode(const ToHost &message);
QByteArray encode(const FromHost &message);
// The message of a line; nullopt for an unknown word or a malformed line, which is logged.
std::optional<ToHost> decodeToHost(const QByteArray &line);
std::optional<FromHost> decodeFromHost(const QByteArray &line);

// The lines complete in buffer (up to a line end), taken out of it.
QList<QByteArray> takeLines(QByteArray &buffer);

} // namespace WebHostProtocol
