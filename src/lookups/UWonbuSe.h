#pragma once

#include "app/ChildForm.h"
#include "lookups/RegisterLookup.h"

#include <QDate>
#include <memory>

namespace Ui {
class TFrmWonbuSe;
}

// "간편원부조회": the seizures and mortgages of a car's register record, its model year and the toll
// answer; no points, each register answer logged.
class TFrmWonbuSe : public TChildForm
{
    Q_OBJECT

public:
    explicit TFrmWonbuSe(QWidget *parent = nullptr);
    ~TFrmWonbuSe() override;

    // Lookup by plate (the main window's plate field).
    void BtnSeekClick() override;
    // Lookup by VIN (sFrameNo).
    void BtnSeek1Click();
    // The ledger's "원부조회": the row's VIN into sFrameNo, then the lookup by VIN.
    void LookUpVin(const QString &vin);

    void BtnNewClick();
    void BtnExitClick();
    void BtnPrintClick();
    void BtnChungPrintClick();
    void PortalGoClick();
    void BigoCancelClick();

    QDate OpenedOn() const { return m_opened; }

private:
    void FormCreate();
    void PCaptionResize();
    void lookUp(bool byVin);
    void logAnswer(const QString &takeYn, const QString &bigo, const QHash<QString, QVariant> &more);

    std::unique_ptr<Ui::TFrmWonbuSe> ui;
    RegisterLookup::HistoryColumns m_columns;
    QDate m_opened;
    int m_selectedRow = 1;
    QString m_reportName;
};

extern TFrmWonbuSe *FrmWonbuSe;
