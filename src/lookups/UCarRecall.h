#pragma once

#include "lib/GridRoutines.h"

#include <QDialog>
#include <array>
#include <memory>

namespace Ui {
class TFrmCarRecall;
}

// "리콜현황": the recalls of a car by its VIN, with the fault description of the selected one and its
// detail page in the system browser.
class TFrmCarRecall : public QDialog
{
    Q_OBJECT

public:
    // The recall grid's columns.
    enum Column
    {
        ColUrl,
        ColFromDay,
        ColTitle,
        ColFault,
        ColDone,
        ColumnCount
    };

    explicit TFrmCarRecall(QWidget *parent = nullptr);
    ~TFrmCarRecall() override;

    // Looks up the VIN and shows the dialog modally (not after a reply without recalls).
    static void Run(QWidget *parent, const QString &vin);

    // The lookup; false when the dialog is to close.
    bool BtnSeekClick();
    // Opens the remembered row's detail page (http or https only; never the header row).
    void SGGridDblClick();
    int SelectedRow() const { return m_row; }
    // The text colour of a row by its recallYn: red for a recall not carried out, else the grid's own
    // (invalid).
    static QColor RowTextColor(const QString &recallYn);

private:
    std::unique_ptr<Ui::TFrmCarRecall> ui;
    std::array<TGridValue, ColumnCount> m_columns;
    int m_row = 0;
};
