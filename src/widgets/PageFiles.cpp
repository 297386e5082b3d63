/*
 * Builds file-dialog filters from the types a page accepts and asks the user for files. ask opens
 * a window-modal dialog that deletes itself on close. It hands the files to a callback shared by
 * two handlers, so the callback runs once whether the dialog finishes or is destroyed first.
 * choose wraps ask in a local event loop to wait for that answer.
 */
#include "widgets/PageFiles.h"

#include "platform/UserFolders.h"

#include <QEventLoop>
#include <QFileDialog>
#include <QMimeDatabase>
#include <QPointer>
#include <memory>
#include <utility>

namespace PageFiles {

QStringList nameFilters(const QStringList &accepted)
{
    QStringList patterns;
    const QMimeDatabase mimes;
    const auto add = [&patterns](const QStringList &globs) {
        for (const QString &glob : globs) {
            if (!patterns.contains(glob))
                patterns.append(glob);
        }
    };
    // Types are trimmed and lowered. Each glob is added once, in the order first seen.
    for (QString type : accepted) {
        type = type.trimmed().toLower();
        if (type.startsWith(u'.') && type.size() > 1) {
            add({u'*' + type});
        } else if (type.endsWith(QLatin1String("/*"))) {
            const QString group = type.chopped(1);
            for (const QMimeType &mime : mimes.allMimeTypes()) {
                if (mime.name().startsWith(group))
                    add(mime.globPatterns());
            }
        } else if (const QMimeType mime = mimes.mimeTypeForName(type); mime.isValid()) {
            add(mime.globPatterns());
        }
    }
    QStringList filters;
    if (!patterns.isEmpty())
        filters.append(QStringLiteral("허용된 파일 (%1)").arg(patterns.join(u' ')));
    filters.append(QStringLiteral("모든 파일 (*)"));
    return filters;
}

QFileDialog *ask(QWidget *parent, bool multiple, const QStringList &accepted,
                 std::function<void(const QStringList &files)> done)
{
    auto *dialog = new QFileDialog(parent, QStringLiteral("파일 선택"), UserFolders::pictures());
    dialog->setObjectName(QStringLiteral("PageFileDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog->setNameFilters(nameFilters(accepted));
    // Answered once: by the dialog's end, or by its going with its window.
    auto answer = std::make_shared<std::function<void(const QStringList &)>>(std::move(done));
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, answer](int result) {
        const QStringList files = result == QDialog::Accepted ? dialog->selectedFiles() : QStringList();
        if (auto f = std::exchange(*answer, nullptr))
            f(files);
    });
    // This has no context object, so it still runs when the dialog is destroyed along with its
    // parent before finishing.
    QObject::connect(dialog, &QObject::destroyed, [answer] {
        if (auto f = std::exchange(*answer, nullptr))
            f({});
    });
    // open() returns at once, and WindowModal blocks only the parent's window.
    dialog->open();
    return dialog;
}

QStringList choose(QWidget *parent, bool multiple, const QStringList &accepted)
{
    QEventLoop loop;
    QStringList chosen;
    bool answered = false;
    ask(parent, multiple, accepted, [&](const QStringList &files) {
        chosen = files;
        answered = true;
        loop.quit();
    });
    // If the callback already ran inside ask, nothing would quit the loop, so exec is skipped.
    if (!answered)
        loop.exec();
    return chosen;
}

} // namespace PageFiles
