#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

// Hands files and addresses to the desktop: a file to its default program, a URL to the system
// browser. Tests install a recorder in place of the desktop.
namespace Desktop {

// Runs when nothing opens the file or page.
using Failure = std::function<void()>;

class Handler
{
public:
    virtual ~Handler() = default;
    // False when nothing could be started for it. failedLater runs when what was started ends
    // without having found a program for it.
    virtual bool openFile(const QString &path, const Failure &failedLater) = 0;
    virtual bool openUrl(const QUrl &url, const Failure &failedLater) = 0;
    // Whether the desktop names a default program for files of path's type; true when it cannot tell.
    virtual bool hasProgramFor(const QString &path) = 0;
};

// Installs a handler (nullptr restores the desktop); returns the previous one.
Handler *setHandler(Handler *handler);

// Opens the file with its default program, the page in the browser. When nothing opens it, failed
// runs: at once (the result is then false), or later, when the desktop's opener (xdg-open) ends
// without a program for it. Without failed the user is told that no program opens it.
bool openFile(const QString &path, Failure failed = {});
bool openUrl(const QUrl &url, Failure failed = {});
// Whether the desktop has a default program for files of path's type (xdg-mime): without one, its
// opener would hand the file to whatever it finds, such as the web browser. True when it cannot tell.
bool hasProgramFor(const QString &path);

// The desktop's opener is taken to have started a program once it has run this long; a later end
// is that program's and is not reported.
constexpr int OpenerGraceMs = 10000;

// Records each request instead of starting anything and answers with the planned result.
// Installs itself for its lifetime.
class Recorder : public Handler
{
public:
    explicit Recorder(bool result = true);
    ~Recorder() override;
    Recorder(const Recorder &) = delete;
    Recorder &operator=(const Recorder &) = delete;

    void setResult(bool result) { m_result = result; }
    bool openFile(const QString &path, const Failure &failedLater) override;
    bool openUrl(const QUrl &url, const Failure &failedLater) override;
    bool hasProgramFor(const QString &path) override;
    // The answer of hasProgramFor (true unless set).
    void setHasProgram(bool hasProgram) { m_hasProgram = hasProgram; }
    // As the desktop's opener giving up on the last request.
    void failLast();

    const QList<QString> &files() const { return m_files; }
    const QList<QUrl> &urls() const { return m_urls; }

private:
    bool m_result;
    bool m_hasProgram = true;
    QList<QString> m_files;
    QList<QUrl> m_urls;
    Failure m_lastFailure;
    Handler *m_previous;
};

} // namespace Desktop
