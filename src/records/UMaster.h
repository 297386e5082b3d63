#pragma once

#include "data/Dealer.h"

#include <QDialog>
#include <QString>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QMenu;
class QWidget;
class MaskEdit;
class SqlQuery;
struct MasterLedgerRow;

namespace Ui {
class TFrmMaster;
}

// The record edit window "대장내용수정": one car record of the dealer ledger with its sale, transfer,
// return and purchase sides, the dealer's details as of the report and the plate custody events.
//
// Modal; opened only by the dealer ledger. The opener creates the window (the creation steps run in
// the constructor), opens it on the ledger's row (LoadLedgerRow) and calls exec(). exec() returns 1
// once the record was saved, anything else when nothing was saved.
class TFrmMaster : public QDialog, public DealerView
{
    Q_OBJECT

public:
    // The plate list's columns; column 0 holds the row number.
    enum PlateColumn
    {
        PlateColNo,
        PlateColInDay,
        PlateColGbn,
        PlateColDetail,
        PlateColEmpName,
        PlateColInDate,
        PlateColIdx,
        PlateColBaseNo,
        PlateColumnCount
    };

    explicit TFrmMaster(const Dealer &dealer, QWidget *parent = nullptr);
    ~TFrmMaster() override;

    // Reads the record of the ledger's row (PrepareMasterRecord; its text goes to the ledger's memo)
    // into the controls (DataSetToControls: every control bears the name of the record's column, the
    // purchase side under the "Old" names) and sets the switches that follow from the row and the
    // association. Database errors pass through.
    void LoadLedgerRow(const MasterLedgerRow &row);

    // Opener switches, fixed before exec().
    // The page "고객=>상사(매입)" (TP4) of a car with a dealer-purchase row; hidden by default. The
    // save then checks the required inputs of Tag 0 to 200, otherwise 0 to 100.
    void SetPurchaseTabVisible(bool visible);
    bool PurchaseTabVisible() const;
    // "수정[F1]"; F1 saves only while it is shown. Shown by default.
    void SetSaveVisible(bool visible);
    // The business-number form of a party's number input ("SaleJumin", "BuyJumin" or "OldSaleJumin"):
    // box ticked, label "사업번호", mask "###-##-#####;1;_", or back to the resident-number form.
    void SetBusinessNumberForm(const QString &juminName, bool business);

    // Handlers.
    void BtnSaveClick();
    void BtnExitClick();
    void RegiGbnClick();
    void ConPayKeyUp();
    void OldConPayKeyUp();
    void OldConPayExit();
    void ShowAmtExit();
    void ShowDayExit();

    // Party look-ups: party is "Sale", "Buy" or "OldSale".
    void CustomerGbnSelect(const QString &party);
    void CBJuminClick(const QString &party);
    void NameExit(const QString &party);
    void LNameMouseDown(const QString &party);
    void JusoSeekClick(const QString &party);
    void ZipAddrExit(const QString &party);
    void LZipClick(const QString &party);
    // Other dealer and employee.
    void LOutShopMouseDown();
    void OutShopNameExit();
    void LOutEmpClick();
    void OutEmpNameExit();
    // Model pick, certificate name and car data.
    void LCarNameMouseDown();
    void LJesiMouseDown();
    void JesiModelNameExit();

    // Plate custody: the release "불출처리" (release true) or the custody "영치처리", the list
    // "관리이력조회" and the delete "삭  제" of the marked event.
    void PlateOutSaveClick(bool release);
    void PlateSeekClick();
    void N74Click();
    // Marks a data row of the plate list (-1: none); returns false for a row outside the data.
    bool MarkPlateRow(int row);
    int MarkedPlateRow() const { return m_plateRow; }

    // Puts the call of SP_JH_MasterSaveNew with the window's values on query (every value bound).
    void PrepareMasterSave(SqlQuery &query) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Party;
    void FormCreate();
    void connectControls();
    void PCaptionResize();
    void DisableOwnPresentedTabs();
    const Party *party(const QString &name) const;
    QWidget *control(const QString &name) const;
    bool BuyerChecksPass();
    bool InputsAccepted() const;
    void RegisterParties();
    QString RegisterCustomer(const Party &p, const QString &empNo, const QString &dealType);
    void RunModelPick();

    const std::unique_ptr<Ui::TFrmMaster> ui;
    std::vector<Party> m_parties;
    QMenu *m_plateMenu = nullptr;
    int m_plateRow = -1;
    bool m_shown = false;
};
