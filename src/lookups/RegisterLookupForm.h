#pragma once

#include "app/ChildForm.h"
#include "lookups/RegisterLookup.h"

#include <QDate>
#include <QList>
#include <QString>
#include <initializer_list>

class CaptionPanel;
class Edit;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class StringGrid;

// What sets one register-lookup window apart from the other: its report templates and the portal it
// opens.
struct RegisterLookupReports
{
    QString reference;         // the reference sheet of "확인내역인쇄"
    QString request;           // the request form of "열람청구서인쇄"
    bool requestPrinterButton; // the request's preview offers "프린터변경"
    QString portalKey;         // the [hosts] key of the portal of "포털바로가기"
};

// The controls both register-lookup forms have, under the same names.
struct RegisterLookupControls
{
    ::CaptionPanel *caption;
    QPushButton *seek, *seekByVin, *newLookup, *exit, *print, *requestPrint, *portal, *remarkCancel;
    Edit *vin;
    StringGrid *grid;
    QComboBox *staff;
    QTabWidget *pages; // the request page second
    QPlainTextEdit *remark;
    RegisterLookup::RequestPageControls requestPage;
    QLineEdit *carNo; // the looked-up car's plate
    // The seating capacity (the detailed lookup's Persons), whose "0" the reference sheet leaves blank.
    const QWidget *persons = nullptr;

    template<typename Ui> static RegisterLookupControls of(Ui *ui, QPlainTextEdit *remark)
    {
        return {ui->PCaption,
                ui->BtnSeek,
                ui->BtnSeek1,
                ui->BtnNew,
                ui->BtnExit,
                ui->BtnPrint,
                ui->BtnChungPrint,
                ui->PortalGo,
                ui->BigoCancel,
                ui->sFrameNo,
                ui->SGMaster,
                ui->EmpName,
                ui->TPager1,
                remark,
                {ui->ChungCfm, ui->ShopName, ui->WorkNo, ui->ShopTel, ui->EmpName},
                ui->sCarNo};
    }
};

// Base of the two register-lookup windows.
class TRegisterLookupForm : public TChildForm
{
    Q_OBJECT

public:
    // Lookup by plate (the main window's plate field), as "신청(조회)" of the caption runs it.
    void BtnSeekClick() override;
    // Lookup by VIN (sFrameNo).
    void BtnSeek1Click();
    // The ledger's lookup: the row's VIN into sFrameNo, then the lookup by VIN.
    void LookUpVin(const QString &vin);

    // "화면정리": every input and the history cleared.
    virtual void BtnNewClick();
    void BtnExitClick();
    void BtnPrintClick();
    void BtnChungPrintClick();
    void PortalGoClick();
    void BigoCancelClick();

    int SelectedRow() const { return m_selectedRow; }

protected:
    TRegisterLookupForm(const Dealer &dealer, QWidget *parent, RegisterLookupReports reports);

    // After setupUi: the grid and staff list, the caption's buttons (captionButtons left to right from
    // the left edge, the exit button at the right; lookupButtons coloured in associations 11 and 99),
    // and the shared buttons connected.
    void SetUpLookup(const RegisterLookupControls &controls,
                     std::initializer_list<QPushButton *> captionButtons,
                     std::initializer_list<QPushButton *> lookupButtons);
    virtual void lookUp(bool byVin) = 0;
    // The history grid back to one empty row, its first row selected.
    void ClearHistory();

    StringGrid *m_grid = nullptr;
    Edit *m_vin = nullptr;
    int m_selectedRow = 1;

private:
    void PCaptionResize();

    const RegisterLookupReports m_reports;
    RegisterLookup::HistoryColumns m_columns;
    ::CaptionPanel *m_caption = nullptr;
    QList<QPushButton *> m_captionButtons;
    QPushButton *m_exit = nullptr;
    QPlainTextEdit *m_bigo = nullptr;
    RegisterLookup::RequestPageControls m_requestPage;
    QLineEdit *m_carNo = nullptr;
    const QWidget *m_persons = nullptr;
    QDate m_opened;
    QString m_reportName;
};
