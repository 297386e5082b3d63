#pragma once

#include "data/Dealer.h"

#include <QDialog>
#include <QList>
#include <array>
#include <memory>
#include <optional>

class QAction;
class QMenu;
class QPushButton;
class StringGrid;
class TCashbillService;
struct TCashbillInfo;
struct TCashbillSearchList;

namespace Ui {
class TFrmCashBillList;
}

// The cash receipts the service holds for the dealership, page by page; print, revoke, cancelling
// receipt, export. Frees itself and its client when closed.
class TFrmCashBillList : public QDialog, public DealerView
{
    Q_OBJECT

public:
    // The receipts grid's columns, from column 0.
    enum Col
    {
        cNo,
        cMgKey,
        cUsage,
        cTradeDate,
        cSendDate,
        cItem,
        cIdentity,
        cTaxation,
        cTotal,
        cDocType,
        cState,
        cConfirmNum,
        cOrgTradeDate,
        cColumnCount
    };

    explicit TFrmCashBillList(const Dealer &dealer, QWidget *parent = nullptr);
    ~TFrmCashBillList() override;

    // sender: BtnSeek, a page button or an arrow.
    void BtnSeekClick(QObject *sender);
    void BtnCancelClick();
    void BtnExcelClick();
    // Makes row current and shows the items that fit it.
    void SGMasterRightClickCell(int row);
    void N74Click();
    void N1Click();
    void N2Click();
    int CurrentRow() const { return m_row; }

    StringGrid *SGGrid() const;
    QMenu *PopupMenu;
    QAction *N74;
    QAction *N1;
    QAction *N2;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setCurrentRow(int row);
    void drawCell(int col, int row, const QRect &rect, int state);
    QString cell(int col) const;
    // The management key of the selected row; for a row this program did not issue, the message that
    // it cannot be done (what) and an empty key.
    QString ownKey(const QString &what) const;
    // The steps of BtnSeekClick: the grid and page buttons reset (hidden for a new search), the
    // service's page of receipts (nullopt after the service's refusal was shown), and the receipts
    // shown of it with their counters (nullopt, after "no rows", when the item filter leaves none).
    void resetPageButtons(bool seek);
    std::optional<TCashbillSearchList> searchReceipts(const QString &start, const QString &end, int page,
                                                      int perPage);
    std::optional<QList<TCashbillInfo>> shownReceipts(const TCashbillSearchList &result, int page,
                                                      int perPage, bool itemFilter);

    const std::unique_ptr<Ui::TFrmCashBillList> ui;
    std::array<QPushButton *, 10> P;

    std::unique_ptr<TCashbillService> m_client;
    int m_row = 1;
};
