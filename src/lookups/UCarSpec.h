#pragma once

#include "lib/GridRoutines.h"

#include <QDialog>
#include <array>
#include <memory>

namespace Ui {
class TFrmCarSpec;
}

// What the register lookup hands the spec dialog.
struct CarSpecRequest
{
    QString oldCarNo;
    QString frameNo;
    QString carName;
    QString carType;
    QString yymm;
    QString color;
    QString firstDay;
    QString km;
    QString checkSDay;
    QString checkEDay;
};

// "사양 조회 내역": the maker's trims of the found car with their prices, and for a trim its standard
// and optional items with the price of the ticked options.
class TFrmCarSpec : public QDialog
{
    Q_OBJECT

public:
    // The series grid's columns.
    enum Column
    {
        ColSeriesNo,
        ColTitle,
        ColName,
        ColPrice,
        ColumnCount
    };

    explicit TFrmCarSpec(QWidget *parent = nullptr);
    ~TFrmCarSpec() override;

    // Fills the request inputs, looks up and shows the dialog modally when the lookup found trims.
    static void Run(QWidget *parent, const CarSpecRequest &request);

    void Prepare(const CarSpecRequest &request);
    // The spec lookup; false when the dialog is to close (a failed or empty lookup).
    bool BtnSeekClick();
    // The price table of the remembered trim row.
    void SGGridDblClick();
    void LVOptChange();
    int SelectedRow() const { return m_row; }

private:
    void FormCreate();

    std::unique_ptr<Ui::TFrmCarSpec> ui;
    std::array<TGridValue, ColumnCount> m_columns;
    int m_row = 0;
    int m_optItem = 0;
    bool m_filling = false;
};
