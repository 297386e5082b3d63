/*
 * Looks through /proc for a descendant of pid whose kernel command name is a prefix of name,
 * reading each thread's children list and recursing until depth runs out.
 */
#include "support/ProcessTree.h"

#include <QDir>
#include <QFile>

bool RunsBelow(qint64 pid, const QByteArray &name, int depth)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    // Children are listed per thread, so every task folder is read; a process whose /proc entries
    // are gone by the time they are read is skipped.
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(tasks.filePath(task) + QStringLiteral("/children"));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &entry : children.readAll().split(' ')) {
            const QByteArray child = entry.trimmed();
            if (child.isEmpty())
                continue;
            QFile comm(QStringLiteral("/proc/%1/comm").arg(QString::fromLatin1(child)));
            const QByteArray command =
                comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed() : QByteArray();
            // comm holds the name cut to 15 characters, so a prefix is enough: "pelmora-service"
            // matches a name of "pelmora-services".
            if (!command.isEmpty() && name.startsWith(command))
                return true;
            if (depth > 1 && RunsBelow(child.toLongLong(), name, depth - 1))
                return true;
        }
    }
    return false;
}
