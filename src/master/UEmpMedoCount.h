#pragma once

#include "app/ChildForm.h"
#include "lib/GridRoutines.h"

#include <array>
#include <memory>

class CountChart;
class Report;
class StringGrid;

namespace Ui {
class TFrmEmpMedoCount;
}

// "판매/매입실적 분석": the dealership's sales, dealer purchases and sales of other dealers' cars
// through it, counted per month or employee or listed deal by deal, charted per month, employee or
// car kind, and printed.
class TFrmEmpMedoCount : public TChildForm
{
    Q_OBJECT

public:
    // The list's columns by month or by employee (LSerchGbn 0 and 1), and with one row per car (2).
    enum SummaryColumn
    {
        SumColNo,
        SumColGroup,
        SumColKind,
        SumColCount,
        SummaryColumnCount
    };
    enum CarColumn
    {
        CarColNo,
        CarColDay,
        CarColEmp,
        CarColShowDay,
        CarColShowEmp,
        CarColKind,
        CarColCarNo,
        CarColCarName,
        CarColYYMM,
        CarColBuyer,
        CarColBuyerAddr,
        CarColumnCount
    };

    explicit TFrmEmpMedoCount(const Dealer &dealer, QWidget *parent = nullptr);
    ~TFrmEmpMedoCount() override;

    void ListSeekClick();
    void GrapSeekClick();
    void FillChart(SqlQuery &rows);
    void GraphGbnClick();
    void SeekGbnClick();
    void TPager1Change(int index);
    void BuildCheckedEmpList();
    void BtnPrintClick();
    void BtnCancelClick();
    void ListCancelClick();
    void GraphCancelClick();
    void BtnExitClick();

    // The summary report's value of a field for a record (GbnData once per group, SameData "계: ").
    QString SummaryValue(const QString &name, int record) const;

    StringGrid *SGGrid() const;
    CountChart *Chart() const;

private:
    QString cell(const QString &field, int row) const;
    QString periodText() const;
    // The steps of BtnPrintClick: the period line, and the two reports' titles, totals and values.
    QString printPeriodText() const;
    void fillSummaryReport(Report &report, int records, const QString &now);
    void fillDetailReport(Report &report, const QString &title, const QString &now);

    std::array<TGridValue, CarColumnCount> gEmpMedoColumns;
    const std::unique_ptr<Ui::TFrmEmpMedoCount> ui;
    CountChart *m_chart = nullptr;
};

extern TFrmEmpMedoCount *FrmEmpMedoCount;
