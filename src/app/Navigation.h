#pragma once

#include <QHash>
#include <QMetaObject>
#include <QString>

#include <functional>

class QObject;
class QWidget;
class TFrmSaleMg;
class TFrmSaleShop;

// The links from a window to the windows of another folder (or to a step the window's own layer
// cannot reach), one virtual each. The program installs its navigation once at start-up
// (ledger/ProgramNavigation); tests install their own. Without one, the commands that follow a
// link are shown disabled and the intake skips its photo step without asking.
class Navigation
{
public:
    virtual ~Navigation() = default;

    // The updater: run without the user by the main window's version gate, and from the login's
    // button.
    virtual void UpgradeAtVersionGate(QWidget *parent) = 0;
    virtual void UpgradeFromLogin(QWidget *parent) = 0;

    // The ledger's record-mode document printing on a row's cells ("신고양식", "양식출력").
    virtual void OpenRecordPrint(QWidget *parent, const QHash<QString, QString> &row) = 0;
    // The ledger's inspection entry for the selected car: "성능관리" (sender BtnChk) and the grid
    // item N2018071 (the sale report runs it with sender BtnMedo).
    virtual void OpenInspection(TFrmSaleShop *ledger, QObject *sender) = 0;
    virtual void OpenInspectionN2018071(TFrmSaleShop *ledger, QObject *sender) = 0;

    // The sales ledger's cash-receipt issue (sender: the pressed command) and receipt list.
    virtual void IssueCashBill(TFrmSaleMg *ledger, QObject *sender) = 0;
    virtual void OpenCashBillList(TFrmSaleMg *ledger) = 0;

    // The intake's photo step: the listing editor on the car's values; its result is not read.
    virtual void OpenPhotoEditor(QWidget *parent, const QHash<QString, QString> &values) = 0;

    // The navigation installed; null when none is.
    static Navigation *Current();
    // Installs navigation (null: none) and has the watchers update their commands.
    static void Install(Navigation *navigation);
    // Runs update after each Install while context lives.
    static QMetaObject::Connection WhenInstalled(QObject *context, std::function<void()> update);
};
