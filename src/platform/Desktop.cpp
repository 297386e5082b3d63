#include "platform/Desktop.h"

#include <QDesktopServices>

namespace Desktop {
namespace {
Handler *g_handler = nullptr;
} // namespace

Handler *setHandler(Handler *handler)
{
    Handler *previous = g_handler;
    g_handler = handler;
    return previous;
}

bool openFile(const QString &path)
{
    if (g_handler)
        return g_handler->openFile(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool openUrl(const QUrl &url)
{
    if (g_handler)
        return g_handler->openUrl(url);
    return QDesktopServices::openUrl(url);
}

Recorder::Recorder(bool result) : m_result(result), m_previous(setHandler(this)) {}

Recorder::~Recorder()
{
    setHandler(m_previous);
}

bool Recorder::openFile(const QString &path)
{
    m_files.append(path);
    return m_result;
}

bool Recorder::openUrl(const QUrl &url)
{
    m_urls.append(url);
    return m_result;
}

} // namespace Desktop
