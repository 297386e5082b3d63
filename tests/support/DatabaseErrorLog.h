#pragma once

#include <QLoggingCategory>
#include <QStringList>

// While it lives, keeps each database error that a guarded action of the program reports (the
// "pelmora.action" log), whether or not the window then shows a message of its own. The window
// audits hold one: a window that opens with a database error fails its audit.
class DatabaseErrorLog
{
public:
    DatabaseErrorLog();
    ~DatabaseErrorLog();
    DatabaseErrorLog(const DatabaseErrorLog &) = delete;
    DatabaseErrorLog &operator=(const DatabaseErrorLog &) = delete;

    // One line per error: the window, the error's code, where it was met and its words.
    const QStringList &errors() const { return m_errors; }
    // The innermost log alive, or null.
    static const DatabaseErrorLog *current();

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &text);
    static void filter(QLoggingCategory *category);
    QStringList m_errors;
    DatabaseErrorLog *m_outer;
};
