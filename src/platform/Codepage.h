#pragma once

#include <QByteArray>
#include <QString>

// Korean ANSI code page 949 (UHC), through iconv: Qt's core has no codec for it.
namespace Codepage {
// Characters that CP949 cannot hold become '?', as the Windows conversion does.
QByteArray toCp949(const QString &text);
QString fromCp949(const QByteArray &bytes);
} // namespace Codepage
