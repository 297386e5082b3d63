#include "support/DatabaseErrorLog.h"

#include <cstdio>

namespace {
// The innermost log; each keeps the one around it. The outermost installs the handler and filter.
DatabaseErrorLog *g_current = nullptr;
QtMessageHandler g_previousHandler = nullptr;
QLoggingCategory::CategoryFilter g_previousFilter = nullptr;
bool g_installing = false;
constexpr char ActionCategory[] = "pelmora.action";
} // namespace

DatabaseErrorLog::DatabaseErrorLog() : m_outer(g_current)
{
    g_current = this;
    if (m_outer)
        return;
    g_previousHandler = qInstallMessageHandler(&DatabaseErrorLog::handler);
    g_installing = true;
    g_previousFilter = QLoggingCategory::installFilter(&DatabaseErrorLog::filter);
    g_installing = false;
}

DatabaseErrorLog::~DatabaseErrorLog()
{
    g_current = m_outer;
    if (m_outer)
        return;
    QLoggingCategory::installFilter(g_previousFilter);
    qInstallMessageHandler(g_previousHandler);
}

const DatabaseErrorLog *DatabaseErrorLog::current()
{
    return g_current;
}

void DatabaseErrorLog::filter(QLoggingCategory *category)
{
    // While the filter is being installed the previous one is not known yet; the categories keep
    // what it gave them.
    if (!g_installing && g_previousFilter)
        g_previousFilter(category);
    if (qstrcmp(category->categoryName(), ActionCategory) == 0)
        category->setEnabled(QtDebugMsg, true);
}

void DatabaseErrorLog::handler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtDebugMsg && qstrcmp(context.category, ActionCategory) == 0) {
        // "<window> database error <code> at <file> <line> <words>"
        if (text.contains(QLatin1String(" database error "))) {
            for (DatabaseErrorLog *log = g_current; log; log = log->m_outer)
                log->m_errors.append(text);
        }
        return;
    }
    if (g_previousHandler)
        g_previousHandler(type, context, text);
    else
        fprintf(stderr, "%s\n", qPrintable(text));
}
