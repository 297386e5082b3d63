#pragma once

#include <QStringList>

#include <functional>

class QFileDialog;
class QWidget;

// The files a page's file button asks for, chosen with the program's own dialog.
namespace PageFiles {

// The dialog's filters for the types a page accepts (MIME types such as "image/*" or "image/png",
// extensions such as ".jpg"): "허용된 파일 (*.jpg *.png ...)" first when any is known, "모든 파일 (*)" last.
QStringList nameFilters(const QStringList &accepted);

// Opens the file dialog (object name "PageFileDialog") over parent's window, modal to that window and
// starting in the user's pictures folder, and returns at once; done is called once with the chosen
// files, none when the user declines or when parent goes with the dialog still open.
QFileDialog *ask(QWidget *parent, bool multiple, const QStringList &accepted,
                 std::function<void(const QStringList &files)> done);

// The same, waiting for the answer.
QStringList choose(QWidget *parent, bool multiple, const QStringList &accepted);

} // namespace PageFiles
