#pragma once

#include "data/Dealer.h"
#include "records/CustomerPick.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class CarOptionPanel;
class SqlQuery;

namespace Ui {
class TFrmCarIn;
}

// The intake window "제시입력": a car presented at the dealership, as a new record or by completing a
// register-based ("원부") one. One modeless top-level window named "FrmCarIn" at a time.
class TFrmCarIn : public QWidget, public DealerView
{
    Q_OBJECT

public:
    explicit TFrmCarIn(const Dealer &dealer, QWidget *parent = nullptr);
    ~TFrmCarIn() override;
    // The code lists (colours, insurers, gearboxes, fuels, options) and the option count, read once
    // after the window is built.
    void Load();

    // "신규": clears the inputs for the next car (the presentation kind, the consent, the owner kind,
    // the owner group's state and the number mask stay) and focuses the employee list.
    void BtnNewClick();
    // The car-data lookup of "등록증차명": for a register-based intake the maker's car-data service,
    // then the registration-name and detailed-model picks.
    void LJesiMouseDown();
    // The detailed-model pick of "광고차명" / "모델명".
    void LCarNameMouseDown();
    // The duplicate check of the plate and the fill from this dealer's register-based record.
    void LCarNoClick();
    // "저장[F1]".
    void BtnSaveClick();
    // Selects the presentation kind ("고객" or "상사") without its click handling.
    void SelectSaleGbn(const QString &text);
    // Selects the employee of that number in both employee lists (none when unknown).
    void SelectEmployee(const QString &empNo);

    // The steps of a hand-over after the record was copied in: the option flags padded, Gbn "원부",
    // wYYMM, Km "0" in associations 11 and 12, "고객", the car-data lookup.
    void FinishHandOver(const QString &modelYear);

    // The option count: the rows of common-code group 021, or the highest code when that is larger.
    int OptionCount() const;
    // Puts the call of SP_JH_JesiNew with the window's values on query.
    void PrepareJesiNew(SqlQuery &query) const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void FormShowSwitches();
    void connectControls();
    void OldCarNoExit();
    void JesiModelNameExit();
    void SaleGbnClick();
    void SaleCustomerGbnChange();
    void CBJuminClick();
    void LSaleNameMouseDown();
    void SaleNameExit();
    void JusoSeekClick();
    void SaleZipaddrExit();
    bool ExpAmtRefused();
    void ExpAmtExit();
    void PriceSeekClick();
    void CarOptionChanged(int row);
    void PCaptionResize();
    // The plate's presentation elsewhere shown; at the save, a plate this intake found clear is not
    // read again (the intake's procedure refuses one presented since).
    bool DuplicateShown(bool atSave = false);
    // A plate holding a character no plate holds is refused with the plate named, and cleared.
    bool PlateRefused();
    void DictionaryStep(bool readBackNewCode);
    bool ValidateSave();
    void PhotoStep();
    void AfterSave();

    const std::unique_ptr<Ui::TFrmCarIn> ui;
    std::unique_ptr<CarOptionPanel> m_options;
    CustomerParty m_owner;
    bool m_optionsEdited = false;
    QString m_plateFoundClear;
};

// The single intake window; null while none is open.
extern QPointer<TFrmCarIn> FrmCarIn;

// Shows the intake window, creating it when none is open (the main menu's and the ledger's "제시입력").
TFrmCarIn *ShowCarIn();

// Hands a register-based record to the intake window (the register lookup's "대장원부상태 등록",
// the ledger's "제시전환"): shows or creates it, runs BtnNewClick, copies the record's current row into
// the controls of the same names (numbers named *Jumin* deciphered), sets Gbn "원부" and wYYMM to
// modelYear, Km "0" in associations 11 and 12, selects "고객" and runs LJesiMouseDown.
TFrmCarIn *HandOverWonbuRecord(const SqlQuery &record, const QString &modelYear);
// The same from values by column name (a ledger row).
TFrmCarIn *HandOverWonbuRecord(const QHash<QString, QString> &record, const QString &modelYear);
