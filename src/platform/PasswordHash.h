#pragma once

#include <QString>

// Protected form of the sales-manager access password: a salted one-way hash
// ("pbkdf2-sha256$<iterations>$<salt>$<hash>", Base64 parts).
QString HashSaleMgPass(const QString &password);
// True when the typed password matches the stored value; a value that is not in the protected form is a
// legacy plain password and is compared unchanged.
bool VerifySaleMgPass(const QString &typed, const QString &stored);
bool IsProtectedSaleMgPass(const QString &stored);
