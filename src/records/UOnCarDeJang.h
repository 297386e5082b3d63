#pragma once

#include "app/ChildForm.h"
#include "lib/GridRoutines.h"
#include "records/UOnCarDeJangQueries.h"

#include <QPointer>
#include <memory>
#include <vector>

class QMenu;

namespace Ui {
class TFrmOnCarDeJang;
}

// The listing ledger "상사등록차량매물조회" ("FrmOnCarDeJang"): the listings of the central listing
// view, the dealer's own by default or every dealer's, by model year, gearbox, fuel, region, colour,
// mileage and missing data. From it the dealer opens the listing editor for one of its own listings,
// removes a listing, previews the list or exports the grid. A tabbed child window.
class TFrmOnCarDeJang : public TChildForm
{
    Q_OBJECT

public:
    // The listing grid's columns.
    enum Column
    {
        ColNo,
        ColImageYN,
        ColDemoDay,
        ColOldCarNo,
        ColCarName,
        ColModelName,
        ColGradeName,
        ColYYMM,
        ColFirstDay,
        ColAutoGbn,
        ColGas,
        ColColor,
        ColKm,
        ColDemoAmt,
        ColDealerAmt,
        ColJesiModelName,
        ColSagoMemo,
        ColCarDetailOption,
        ColArea,
        ColDanjiName,
        ColShopName,
        ColTel,
        ColEmpName,
        ColEmpMobileNum,
        ColShopNo,
        ColDemoNo,
        ColDemoYN,
        ColCarOption,
        ColAttachCnt,
        ColMortgageCnt,
        ColArrearBigo,
        ColCarCode,
        ColModelCode,
        ColGradeCode,
        ColEmpNo,
        ColSagoMemoHidden,
        ColGoodNo,
        ColJesiNumcc,
        ColLineDemo,
        ColGovNo,
        ColumnCount
    };

    explicit TFrmOnCarDeJang(const Dealer &dealer, QWidget *parent = nullptr);
    ~TFrmOnCarDeJang() override;
    // The city list and the first search.
    void Load() override;

    // "조회": the filters and the main window's search panel; also on showing and on the caption's
    // check boxes. Database errors pass through (the grid keeps its rows).
    void BtnSeekClick() override;
    // "취소": every filter, caption check box and detail cleared (city and area stay), the grid
    // emptied; nothing is searched.
    void BtnCancelClick();
    // "삭제": the marked row's listing, when it is the dealer's own, after the question.
    void BtnDeleteClick();
    // Double click: the listing editor for the marked row, when it is the dealer's own listing with a
    // car record; a save searches again.
    void SGMasterDblClick();
    // "화면": the list report of the last search, run again.
    void N1Click();
    // "EXCEL": the grid to the spreadsheet program, hidden columns left out.
    void EXCEL1Click();

    // The grid's column table (field names as the last search filled them).
    const std::vector<TGridValue> &Columns() const { return m_columns; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void connectControls();
    void FormCreate();
    void FillAreas(const QString &cityNo, const QString &select);
    void CBCityChange();
    void CBSangsaClick();
    void SGMasterClick(int row);
    // The search; the listing keepDemoNo, when listed, stays selected (else the first row).
    void Search(const QString &keepDemoNo);
    void PCaptionResize();
    OnCarDeJang::ListingFilter CurrentFilter() const;
    bool HasRows() const;
    bool IsOwnRow(int row) const;
    QString Cell(const QString &field, int row) const;

    const std::unique_ptr<Ui::TFrmOnCarDeJang> ui;
    QMenu *m_pmPrt = nullptr;
    std::vector<TGridValue> m_columns;
    OnCarDeJang::ListingFilter m_lastFilter;
    bool m_searched = false;
    bool m_shown = false;
    int m_filling = 0;
    int m_selectRow = 1;
    QString m_reportName;
};

// The ledger's form variable; null while none is open.
extern QPointer<TFrmOnCarDeJang> FrmOnCarDeJang;
