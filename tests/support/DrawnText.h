#pragma once

#include <QStringList>

class QWidget;

// The texts a widget draws when it paints itself (and its children), in drawing order: what the
// user reads, as opposed to what the widget holds.
QStringList DrawnTexts(QWidget *widget);
