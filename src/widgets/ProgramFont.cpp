#include "widgets/ProgramFont.h"

#include <QApplication>

namespace {
constexpr int ProgramFontPixels = 12;
} // namespace

QFont ProgramFont()
{
    QFont font(QStringLiteral("NanumBarunGothic"));
    font.setPixelSize(ProgramFontPixels);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void ApplyProgramFont()
{
    // A program without windows has no font to set.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::setFont(ProgramFont());
}
