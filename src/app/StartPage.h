#pragma once

#include <QString>

class QWidget;
class WebPane;

// The start page: the association's page of the download host in an embedded browser WB1 on the
// main window's panel PMain, which shows while no child window covers the client area.
class StartPage
{
public:
    explicit StartPage(QWidget *panel);

    // Opens the association's page. Building the browser holds the window for a while: the first
    // time, the window paints what the login loaded and answers what the user does meanwhile, and the
    // browser is built and the page opened from the event loop.
    void Open(const QString &govNo);
    // The browser; null until the page first opens.
    WebPane *Pane() const { return m_pane; }
    void SetShown(bool shown);

private:
    void createPane();

    QWidget *const m_panel;
    WebPane *m_pane = nullptr;
    QString m_govNo;
    bool m_queued = false;
};
