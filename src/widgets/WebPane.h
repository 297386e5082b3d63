#pragma once

#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <functional>

class WebDownload;

// A pane that shows a web page inside a window. The program installs the embedded browser;
// elsewhere (tests) a recording pane stands in, which loads nothing and records what was asked.
class WebPane : public QWidget
{
    Q_OBJECT

public:
    using Factory = std::function<WebPane *(QWidget *parent)>;
    static void setFactory(Factory factory);
    // Makes create() build the embedded browser of the module at path (libpelmora_webengine.so),
    // loaded when the first pane is built; when it cannot be loaded, a recording pane shows the address.
    static void useModule(const QString &path);
    // Makes create() run the browser in the one process of its own that hosts every pane: program,
    // started with --web-host (HostedWebPane.h), so that this process loads no browser engine. Only where
    // the display lets one process's window sit inside another's (X); elsewhere the module's pane.
    static void useHostProgram(const QString &program);
    static WebPane *create(QWidget *parent);
    // Where panes are hosted, starts the host and its engine ahead of the first pane, so that they start
    // while the user does something else (types the password); elsewhere does nothing.
    static void warmUp();
    // Readies a window that will hold a pane later: where the browser draws through GL (a valid shared
    // context), the window gets its GL surface from the start, so that adding the pane does not make Qt
    // create the window again (a new native window, mapped anew). Call before the window is shown.
    static void prepareWindow(QWidget *window);

    explicit WebPane(QWidget *parent = nullptr);
    virtual void navigate(const QUrl &url) = 0;
    // Silent: the page's script dialogs and error boxes are suppressed.
    virtual void setSilent(bool silent) { m_silent = silent; }
    bool isSilent() const { return m_silent; }
    virtual void runJavaScript(const QString &script) = 0;
    virtual QUrl url() const = 0;

    // What the page asks of the user: the files for its file button (one or several of the accepted
    // types; none when declined), and where a file it sends is saved. By default the program's own
    // dialogs over this pane's window (PageFiles::choose, WebDownloads::Save); the web host hands both to
    // the program that shows the pane.
    using FileChooser = std::function<QStringList(bool multiple, const QStringList &accepted)>;
    void setFileChooser(FileChooser chooser) { m_fileChooser = std::move(chooser); }
    QStringList chooseFiles(bool multiple, const QStringList &accepted);
    using DownloadTaker = std::function<void(WebDownload *download)>;
    void setDownloadTaker(DownloadTaker taker) { m_downloadTaker = std::move(taker); }
    void takeDownload(WebDownload *download);

signals:
    void loadFinished(bool ok);

private:
    bool m_silent = false;
    FileChooser m_fileChooser;
    DownloadTaker m_downloadTaker;
};

// Records navigations and scripts; shows the address as text.
class RecordingWebPane : public WebPane
{
    Q_OBJECT

public:
    explicit RecordingWebPane(QWidget *parent = nullptr);
    void navigate(const QUrl &url) override;
    void runJavaScript(const QString &script) override;
    QUrl url() const override { return m_url; }
    QList<QUrl> navigations() const { return m_navigations; }
    QStringList scripts() const { return m_scripts; }
    // Reports a finished load of the current page, as the browser would.
    void finishLoad(bool ok) { emit loadFinished(ok); }
    // The page's file button pressed: the files chosen (chooseFiles), kept as the last choice.
    QStringList pressFileButton(bool multiple, const QStringList &accepted);
    QStringList lastChoice() const { return m_lastChoice; }

private:
    QUrl m_url;
    QList<QUrl> m_navigations;
    QStringList m_scripts;
    QStringList m_lastChoice;
    class QLabel *m_label;
};
