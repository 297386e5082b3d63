/*
 * Keeps three process-wide registries: child-window factories, runners and the ledger's form name.
 * The registries are function-local statics, and names are lowercased on every insert, remove and
 * lookup, which makes all name matching case-insensitive. Registering a name again replaces its
 * earlier entry. RegisterLedger stores the name as given and also registers the ledger as an
 * ordinary child form.
 */
#include "app/FormRegistry.h"

#include "app/LedgerForm.h"

#include <QHash>

namespace {
// Built on first call, so the table exists whenever a register function first runs, however early
// that is.
QHash<QString, FormRegistry::FormFactory> &forms()
{
    static QHash<QString, FormRegistry::FormFactory> f;
    return f;
}
QHash<QString, FormRegistry::Runner> &runners()
{
    static QHash<QString, FormRegistry::Runner> r;
    return r;
}
QString &ledgerName()
{
    static QString name;
    return name;
}
} // namespace

void FormRegistry::RegisterForm(const QString &name, FormFactory factory)
{
    forms().insert(name.toLower(), std::move(factory));
}

void FormRegistry::UnregisterForm(const QString &name)
{
    forms().remove(name.toLower());
}

bool FormRegistry::IsFormRegistered(const QString &name)
{
    return forms().contains(name.toLower());
}

TChildForm *FormRegistry::Create(const QString &name, const Dealer &dealer)
{
    // value yields an empty function for an unknown name, which tests false and makes Create
    // return null.
    const FormFactory factory = forms().value(name.toLower());
    return factory ? factory(dealer) : nullptr;
}

void FormRegistry::RegisterRunner(const QString &name, Runner runner)
{
    runners().insert(name.toLower(), std::move(runner));
}

void FormRegistry::UnregisterRunner(const QString &name)
{
    runners().remove(name.toLower());
}

bool FormRegistry::IsRunnerRegistered(const QString &name)
{
    return runners().contains(name.toLower());
}

FormRegistry::Runner FormRegistry::FindRunner(const QString &name)
{
    return runners().value(name.toLower());
}

void FormRegistry::RegisterLedger(const QString &name, LedgerFactory factory)
{
    // Kept in its original case and replaced by any later ledger registration.
    ledgerName() = name;
    RegisterForm(name,
                 [factory = std::move(factory)](const Dealer &d) -> TChildForm * { return factory(d); });
}

QString FormRegistry::LedgerName()
{
    return ledgerName();
}
