/*
 * A Navigation that the test steers. Its constructor installs it as current after remembering the
 * previous one, and its destructor reinstalls that one, so instances nest and must end in reverse
 * order. Each override forwards its arguments to the matching std::function field, and a field
 * left empty turns the call into a no-op.
 */
#pragma once

#include "app/Navigation.h"

#include <functional>

// A navigation for one test: installed while it lives (the one before it comes back after), each
// link running the test's function when one is set and doing nothing otherwise.
class TestNavigation : public Navigation
{
public:
    TestNavigation() : m_previous(Navigation::Current()) { Navigation::Install(this); }
    ~TestNavigation() override { Navigation::Install(m_previous); }
    // Copying is deleted, since a copy's destructor would reinstall m_previous a second time.
    TestNavigation(const TestNavigation &) = delete;
    TestNavigation &operator=(const TestNavigation &) = delete;

    // The test assigns these fields after construction, before the code under test navigates; a
    // field can be reassigned between steps.
    std::function<void(QWidget *)> upgradeAtVersionGate;
    std::function<void(QWidget *)> upgradeFromLogin;
    std::function<void(QWidget *, const QHash<QString, QString> &)> recordPrint;
    std::function<void(TFrmSaleShop *, QObject *)> inspection;
    std::function<void(TFrmSaleShop *, QObject *)> inspectionN2018071;
    std::function<void(TFrmSaleMg *, QObject *)> cashBill;
    std::function<void(TFrmSaleMg *)> cashBillList;
    std::function<void(QWidget *, const QHash<QString, QString> &)> photoEditor;

    void UpgradeAtVersionGate(QWidget *parent) override { run(upgradeAtVersionGate, parent); }
    void UpgradeFromLogin(QWidget *parent) override { run(upgradeFromLogin, parent); }
    void OpenRecordPrint(QWidget *parent, const QHash<QString, QString> &row) override
    {
        run(recordPrint, parent, row);
    }
    void OpenInspection(TFrmSaleShop *ledger, QObject *sender) override { run(inspection, ledger, sender); }
    void OpenInspectionN2018071(TFrmSaleShop *ledger, QObject *sender) override
    {
        run(inspectionN2018071, ledger, sender);
    }
    void IssueCashBill(TFrmSaleMg *ledger, QObject *sender) override { run(cashBill, ledger, sender); }
    void OpenCashBillList(TFrmSaleMg *ledger) override { run(cashBillList, ledger); }
    void OpenPhotoEditor(QWidget *parent, const QHash<QString, QString> &values) override
    {
        run(photoEditor, parent, values);
    }

private:
    // The call goes ahead only when f holds a target, and the arguments are passed on unchanged
    // through forwarding.
    template<typename F, typename... Args> static void run(const F &f, Args &&...args)
    {
        if (f)
            f(std::forward<Args>(args)...);
    }
    Navigation *m_previous;
};
