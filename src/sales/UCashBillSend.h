#pragma once

#include "data/Dealer.h"

#include <QDialog>
#include <memory>

class SqlQuery;
class TCashbillService;
struct CashBillPrefill;

namespace Ui {
class TFrmCashBillSend;
}

// The cash-receipt issue dialog. Its caption is its mode: "발행" (issue) or "취소" (a cancelling
// receipt of a listed one). Frees itself and its client when closed.
class TFrmCashBillSend : public QDialog, public DealerView
{
    Q_OBJECT

public:
    explicit TFrmCashBillSend(const Dealer &dealer, QWidget *parent = nullptr);
    ~TFrmCashBillSend() override;

    // A receipt of the prefill's kind; a deal's receipt locks the layout.
    void ApplyPrefill(const CashBillPrefill &prefill);
    // Cancel mode for the listed receipt mgKey (confirmation number and trade date as the service
    // gave them), filled from its log row.
    void SetCancelMode(const SqlQuery &logRow, const QString &orgConfirmNum, const QString &orgTradeDate,
                       const QString &mgKey);
    void LockLayout();

    void CashSendGbnClick();
    void CBSelfClick();
    void TotalAmtKeyUp();
    void BtnExitClick();
    void BtnSendClick();

    // The key of the last attempt (kept for the next one when its reply was lost), and whether
    // "발행" may still call the service.
    QString CurrentMgKey() const { return m_mgKey; }
    bool IssueAllowed() const { return m_issueAllowed; }

private:
    void showUsageLabels();
    void splitTotal();
    bool cancelMode() const;

    const std::unique_ptr<Ui::TFrmCashBillSend> ui;
    std::unique_ptr<TCashbillService> m_client;
    QString m_mgKey;
    QString m_pendingKey; // the key of an attempt whose reply was lost
    QString m_lastMessage;
    bool m_issueAllowed = false;
};
