#include "widgets/WebPane.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
WebPane::Factory &factory()
{
    static WebPane::Factory f;
    return f;
}
} // namespace

void WebPane::setFactory(Factory f)
{
    factory() = std::move(f);
}

WebPane *WebPane::create(QWidget *parent)
{
    if (factory())
        return factory()(parent);
    return new RecordingWebPane(parent);
}

WebPane::WebPane(QWidget *parent) : QWidget(parent) {}

RecordingWebPane::RecordingWebPane(QWidget *parent) : WebPane(parent), m_label(new QLabel(this))
{
    m_label->setObjectName(QStringLiteral("addressLabel"));
    m_label->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
}

void RecordingWebPane::navigate(const QUrl &url)
{
    m_url = url;
    m_navigations.append(url);
    m_label->setText(url.toDisplayString());
}

void RecordingWebPane::runJavaScript(const QString &script)
{
    m_scripts.append(script);
}
