#pragma once

#include "widgets/WebPane.h"

class QWebEngineView;

// The embedded browser behind WebPane. A certificate error is accepted only as CertificatePolicy.h says.
// The engine speaks Korean; a page that cannot be loaded is replaced by a Korean page with a link
// "다시 시도" (its end is reported as the failed load, and the failure goes to the program's log).
class WebEnginePane : public WebPane
{
    Q_OBJECT

public:
    explicit WebEnginePane(QWidget *parent = nullptr);
    void navigate(const QUrl &url) override;
    void runJavaScript(const QString &script) override;
    QUrl url() const override;

private:
    QWebEngineView *m_view;
    // The first load is the pane's own; its end is not reported.
    bool m_navigated = false;
    int m_loads = 0; // navigations asked for
    // The failure page is loading in place of a page that could not be loaded.
    bool m_showingFailure = false;
};
