#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// Hands files and addresses to the desktop: a file to its default program, a URL to the system
// browser. Tests install a recorder in place of the desktop.
namespace Desktop {

class Handler
{
public:
    virtual ~Handler() = default;
    virtual bool openFile(const QString &path) = 0;
    virtual bool openUrl(const QUrl &url) = 0;
};

// Installs a handler (nullptr restores the desktop); returns the previous one.
Handler *setHandler(Handler *handler);

// False when nothing could be started for it.
bool openFile(const QString &path);
bool openUrl(const QUrl &url);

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
    bool openFile(const QString &path) override;
    bool openUrl(const QUrl &url) override;

    const QList<QString> &files() const { return m_files; }
    const QList<QUrl> &urls() const { return m_urls; }

private:
    bool m_result;
    QList<QString> m_files;
    QList<QUrl> m_urls;
    Handler *m_previous;
};

} // namespace Desktop
