#pragma once

#include <QString>
#include <functional>
#include <initializer_list>

class QWidget;
class Report;

// What the printing window's sources share.
namespace SuSickPrint {
extern const QString kYangdo;

bool isOneOf(const QString &value, std::initializer_list<const char *> list);
// Sets the text of an object the form has; a form without it is left as it is.
void put(Report &report, const QString &name, const QString &text, bool show = false);
// Runs a document's print; a failure is said naming the document. False when it failed.
bool printGuarded(QWidget *owner, const std::function<void()> &print);
} // namespace SuSickPrint
