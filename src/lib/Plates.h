#pragma once

#include <QString>

// A plate as the program sends it: composed (Unicode NFC), so that a syllable typed or pasted as its
// jamo is the syllable.
QString PlateText(const QString &typed);

// Empty when each character of the plate is one a plate holds: a digit (plain or full-width), a
// Hangul syllable, or a blank the plate key drops (a white-space separator, tab to carriage return).
// Otherwise the refusal naming the plate and its first other character, worded as the server's.
QString PlateRefusal(const QString &plate);
