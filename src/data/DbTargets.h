#pragma once

#include <QString>

// The association database that a login id selects; empty for an id that names none.
QString AssociationDatabase(const QString &govId);
