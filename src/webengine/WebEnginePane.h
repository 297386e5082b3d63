#pragma once

#include "widgets/WebPane.h"

class QWebEngineView;

// The embedded browser behind WebPane. A certificate error is accepted only as CertificatePolicy.h says.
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
};
