#pragma once

#include <QString>
#include <functional>

struct Dealer;
class TChildForm;
class TFrmMain;
class TLedgerForm;

// The windows the main window opens by name (ignoring case): tabbed child windows, each made by its
// factory, and windows that open modally or on their own (notices, fee statement, intake, updater,
// ...), each opened by its runner. The folders' register functions fill it at start; a command whose
// window is not registered is disabled. It holds no window: the main window keeps the open ones.
class FormRegistry
{
public:
    // Builds the child window for the dealer the main window hands it (the data module's); the window
    // carries a caption panel PCaption.
    using FormFactory = std::function<TChildForm *(const Dealer &)>;
    using Runner = std::function<void(TFrmMain *main)>;
    using LedgerFactory = std::function<TLedgerForm *(const Dealer &)>;

    static void RegisterForm(const QString &name, FormFactory factory);
    static void UnregisterForm(const QString &name);
    static bool IsFormRegistered(const QString &name);
    // A new child window of that name; null when none is registered. What the factory throws passes.
    static TChildForm *Create(const QString &name, const Dealer &dealer);

    static void RegisterRunner(const QString &name, Runner runner);
    static void UnregisterRunner(const QString &name);
    static bool IsRunnerRegistered(const QString &name);
    // The runner of that name; empty when none is registered.
    static Runner FindRunner(const QString &name);

    // The dealer ledger, registered by its folder as a child window under its form name (as
    // RegisterForm); the windows below that folder reach it only through the main window.
    static void RegisterLedger(const QString &name, LedgerFactory factory);
    // The ledger's form name; empty before it is registered.
    static QString LedgerName();
};
