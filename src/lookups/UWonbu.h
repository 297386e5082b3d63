#pragma once

#include "app/ChildForm.h"
#include "lookups/RegisterLookup.h"

#include <QDate>
#include <memory>

namespace Ui {
class TFrmWonbu;
}

// "상세원부조회": a car's full record of the national register through the relay, logged and charged
// per attempt, with the register-based car record, the prints and the tax-base, spec and recall
// lookups.
class TFrmWonbu : public TChildForm
{
    Q_OBJECT

public:
    explicit TFrmWonbu(QWidget *parent = nullptr);
    ~TFrmWonbu() override;

    // Lookup by plate (the main window's plate field), as "신청(조회)" of the caption runs it.
    void BtnSeekClick() override;
    // Lookup by VIN (sFrameNo).
    void BtnSeek1Click();
    // The ledger's "상세원부조회": the row's VIN into sFrameNo, then the lookup by VIN.
    void LookUpVin(const QString &vin);
    // The point balance shown in LPoint and TotalPoint.
    void SetPointBalance(qint64 balance);

    void BtnNewClick();
    void BtnExitClick();
    void BtnPrintClick();
    void BtnChungPrintClick();
    void WonbuGoJesiClick();
    void PriceSeekClick();
    void BtnSpecClick();
    void BtnRecallClick();
    void PortalGoClick();
    void SGMasterDblClick();
    void BigoCancelClick();

    // The opening day, printed on the request form.
    QDate OpenedOn() const { return m_opened; }
    int SelectedRow() const { return m_selectedRow; }

private:
    void FormCreate();
    void PCaptionResize();
    void TPager1Change(int index);
    void lookUp(bool byVin);
    void clearResults();
    void showRecord(const RegisterRelay::Reply &reply, bool found);
    void logAttempt(bool byVin, const QString &bigo, const QHash<QString, QVariant> &more);
    void bookPoints();
    QString text(const char *name) const;
    void setText(const char *name, const QString &value);

    std::unique_ptr<Ui::TFrmWonbu> ui;
    RegisterLookup::HistoryColumns m_columns;
    QDate m_opened;
    int m_selectedRow = 1;
    QString m_reportName;
};

extern TFrmWonbu *FrmWonbu;
