#pragma once

#include <QString>

// What the inspection record window's sources share.
namespace CarCheckIn2020 {
extern const QString kSaveFailed;

bool askYes(const QString &caption, const QString &text);
void message(const QString &text);
} // namespace CarCheckIn2020
