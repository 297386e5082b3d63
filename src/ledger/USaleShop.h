#pragma once

#include "app/LedgerForm.h"
#include "lib/GridRoutines.h"

#include <QColor>
#include <QHash>
#include <QPair>
#include <QString>
#include <array>
#include <functional>
#include <memory>

namespace Ui {
class TFrmSaleShop;
}
namespace CarCheckLedgerEntry {
enum class Sender;
}
class QComboBox;
class QObject;
class QPlainTextEdit;
class QLineEdit;
class RadioGroup;
class StringGrid;

// Number of columns of the ledger grid, the row number included; the high index is 60.
constexpr int SaleShopColumnCount = 61;
// Every layout shows the state in column 2.
constexpr int SaleShopStateColumn = 2;
using SaleShopColumns = std::array<TGridValue, SaleShopColumnCount>;

// The ledger's counters of a search: the cars of each counted state; SeekCount shows their sum.
struct LedgerCounts
{
    // The fields whose values are added up, in the order of states: 제시, 미이전, 매도, 반환, 원부.
    static constexpr std::array<const char *, 5> Fields = {"JesiCount", "MiyiCount", "MedoCount", "RtnCount",
                                                           "WbuCount"};
    std::array<int, 5> states = {};
    int total() const { return states[0] + states[1] + states[2] + states[3] + states[4]; }
};

// The dealer ledger "대장관리": a dealer's car records by state, their counters and risk colours, and
// every action on the selected car. At most one is open; other windows reach it as FrmSaleShop.
class TFrmSaleShop : public TLedgerForm
{
    Q_OBJECT

public:
    explicit TFrmSaleShop(const Dealer &dealer, QWidget *parent = nullptr);
    ~TFrmSaleShop() override;

    // The ledger's search and refresh ("조회"); callers may set the state filter RGSeekGbn first.
    void BtnSeekClick() override;
    void SeekState(LedgerState state) override;
    void SeekKeepingSelection() override;
    // Shows the text of a record query in the hidden Memo1.
    void ShowQueryText(const QString &text) override;

    // The state filter "대장상태" (0 전체, 1 원부, 2 제시, 3 미이전, 4 매도, 5 반환).
    RadioGroup *RGSeekGbn() const;
    // The filter "거래구분" and the count of the cars found.
    RadioGroup *RGDetailGbn() const;
    QLineEdit *SeekCount() const;
    // Shows the counters of a search (SeekCount, JesiCount, MiyiCount, MedoCount, RtnCount, WbuCount).
    void ShowCounts(const LedgerCounts &counts);
    // The hidden memo holding the text of the last query.
    QPlainTextEdit *Memo1() const;
    StringGrid *SGMaster() const;

    // The column table of the grid and the selected row; cells are read by field name.
    const SaleShopColumns &Columns() const { return m_columns; }
    int SelectedRow() const { return m_row; }
    // The selected row's cell of a field; empty for a field no column bears.
    QString Cell(const QString &fieldName) const;
    // The selected row's cells by field name (every named column).
    QHash<QString, QString> RowValues() const;
    // A row's cell of a field; empty for a field no column bears.
    QString CellAt(int row, const QString &fieldName) const;
    // The background and text colour the draw handler gives a data cell.
    QPair<QColor, QColor> CellColours(int col, int row) const;
    // Records the layout's field names (those the ledger search records) in the column table while no
    // fill has recorded any; a table bearing names keeps them.
    void RecordLayoutFieldNames();

    // Caption-panel buttons.
    void BtnJesiClick();
    void BtnJesiGoClick();
    void BtnMedoClick();
    void BtnSangsaInClick();
    void BtnMoveClick();
    void BtnReturnClick();
    void BtnSingoPrtClick();
    void BtnChkClick();
    void BtnCancelClick();
    void BtnExitClick();

    // Grid.
    void SGMasterClick();
    void SGMasterDblClick();
    void SGMasterRightClickCell(int row, int col);
    void SGMasterSelectCell(int col, int row);
    // Swaps two data columns completely (table entries, header and every row's cells), as dropping
    // one header onto another does; nothing for the same column or outside 1..60.
    void SwapColumns(int from, int to);
    // Association 11: the grid moved a column from one place to another; the table follows.
    void SGMasterColumnMoved(int from, int to);

    // Grid menu.
    void N74Click();
    void N76Click();
    void N77Click();
    void N78Click();
    void N80Click();
    void N88Click();
    // The inspection entry, as the menu item runs it (sender BtnChk) or the sale (BtnMedo).
    void N2018071Click(CarCheckLedgerEntry::Sender sender);
    // "조회리스트(EXCEL)": the grid as shown to the spreadsheet.
    void EXCEL1Click();

    // Filters.
    void RGSeekGbnClick();
    void SaleEmpNameChange();

    // Whether the association asks for an inspection record before printing a sold car's documents:
    // its day (SaleDay for association 80, else ShowDay) is later than the association's start day.
    static bool InspectionRecordRequired(const QString &govNo, const QString &showDay,
                                         const QString &saleDay);

protected:
    void showEvent(class QShowEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void PCaptionResize();
    void updateEntryStates();
    void versionGate();
    void search();
    void SGMasterDrawCell(int col, int row, const QRect &rect, GridDrawState state);
    void openRegisterLookup(bool detailed);
    bool PointsAllow(bool purchase);
    bool StockBlockAllows();
    QString ListingPhotoYN();
    bool InspectionAllowsSale();
    void openSale(int mode);
    bool selectByGoodNo(const QString &goodNo);
    struct Private;
    const std::unique_ptr<Ui::TFrmSaleShop> ui;
    std::unique_ptr<Private> d;
    SaleShopColumns m_columns;
    int m_row = 1;
    // The state and detail choice of the rows the grid holds (of the last search that filled it).
    int m_shownState = -1;
    int m_shownDetail = -1;
};

extern TFrmSaleShop *FrmSaleShop;
