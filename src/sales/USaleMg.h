#pragma once

#include "app/ChildForm.h"
#include "lib/GridRoutines.h"
#include "sales/USaleMgQueries.h"

#include <array>
#include <functional>
#include <memory>

class QAction;
class QMenu;
enum class CashBillSender;
enum class SettlementSheet;
class SqlQuery;
class StringGrid;

namespace Ui {
class TFrmSaleMg;
}

// "판매관리": the sales-management ledger of one year in its sales ("판매") or purchase ("매입") book,
// its synchronisation from the car record, the entry detail, setup, settlement sheets and the tax
// ledgers.
class TFrmSaleMg : public TChildForm
{
    Q_OBJECT

public:
    // The grid's shown columns; the fields from ColFirstHidden on are read by name.
    enum Column
    {
        ColNo,
        ColInDate,
        ColSaleGbn,
        ColOldCarNo,
        ColJesiModelName,
        ColYYMM,
        ColAutoGbn,
        ColGas,
        ColState,
        ColMeipDay,
        ColMeipEmpName,
        ColSaleName,
        ColMeipAmt,
        ColSaleCommi,
        ColOldOldCarNo,
        ColSaleDay,
        ColSaleShopName,
        ColSaleEmpName,
        ColBuyName,
        ColSaleAmt,
        ColBuyCommi,
        ColNewCarNo,
        ColSyncDay,
        ColBaseNo,
        ColSyncNo,
        ColFirstHidden
    };
    static constexpr int ColumnCount = 78;

    explicit TFrmSaleMg(const Dealer &dealer, QWidget *parent = nullptr);
    ~TFrmSaleMg() override;

    void BtnSeekClick() override;
    void BtnCancelClick();
    void BtnSYNCClick();
    void RGSaleGbnClick();
    void RGSeekGbnClick();
    void BtnSetupClick();
    // The free receipt (BtnCashBill) or the buyer's or seller's receipt of the current row (N17, N18).
    void BtnCashBillClick(CashBillSender kind);
    void CashBillSeekClick();
    void BtnExitClick();
    void SGMasterDblClick();
    // Export of the list as shown.
    void N1Click();
    // Tax ledgers: purchases, own sales, brokered sales, withholding (N7 both parts, N8 the owners,
    // N9 the sellers).
    void N2Click();
    void N4Click();
    void N5Click();
    void N7Click(WithholdingParts parts);
    // Settlement sheets: N12 Shop, N14 Meip, N15 Sale.
    void N12Click(SettlementSheet sheet);
    void N17Click();
    void N18Click();
    // Hiding the current row: N21 in the sales book, N23 (purchase) in the purchase book.
    void HideRow(bool purchase);

    // The row menu a right click on the grid opens (the sales book's with N18 only for '알선위탁'),
    // or null when the list is empty.
    QMenu *RowMenu();

    bool PurchaseBook() const;
    StringGrid *SGMaster() const;
    std::span<const TGridValue> Columns() const { return gSaleMgColumns; }
    int CurrentRow() const { return gSaleMgRow; }
    void SetCurrentRow(int row);
    // The current row's cell of a field, by its name.
    QString RowValue(const QString &fieldName) const;
    SaleMgFilter Filter() const;

private:
    QAction *addAction(QMenu *menu, const char *name, const QString &text);
    void buildMenus();
    void placeButtons();
    bool listEmpty() const;
    void exportLedger(const QString &title, const std::function<void(SqlQuery &)> &build);
    void SGMasterDrawCell(int col, int row, const QRect &rect, GridDrawState state);
    void SGMasterRightClick(int col, int row);

    const std::unique_ptr<Ui::TFrmSaleMg> ui;
    std::array<TGridValue, ColumnCount> gSaleMgColumns;
    int gSaleMgRow = 1;
    bool m_gridPurchase = false; // the book of the rows in the grid
    QMenu *PmPrt;
    QMenu *PmSale;
    QMenu *PmMeip;
    QAction *m_n17 = nullptr; // the cash-receipt commands of the sales menu
    QAction *m_n18 = nullptr;
};

extern TFrmSaleMg *FrmSaleMg;
