#pragma once

#include "app/ChildForm.h"
#include "lib/GridRoutines.h"

#include <QPointer>
#include <memory>
#include <vector>

class QLineEdit;

namespace Ui {
class TFrmMoveCalc;
}

// The transfer-cost calculator "이전비용" ("FrmMoveCalc"): tax base, acquisition tax, bond and fees of a
// used car's transfer, with the cost sheet and the customer statement. A tabbed child window.
class TFrmMoveCalc : public TChildForm
{
    Q_OBJECT

public:
    // Its form name, under which the main window opens it (TFrmMain::Open).
    static constexpr char FormName[] = "FrmMoveCalc";

    explicit TFrmMoveCalc(const Dealer &dealer, QWidget *parent = nullptr);
    ~TFrmMoveCalc() override;

    // The ledger's entry for its selected car: SeekCarName and SeekCarType take the values of those
    // names, then the search runs.
    void PrepareValues(const QHash<QString, QString> &values) override;
    // "조회".
    void BtnSeekClick() override;
    // The model-year list.
    void Load() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layOut();
    void FormCreate();
    void FormShow();
    void SeekTextExit(QLineEdit *edit);
    void NewPriceExit();
    void connectControls();
    void SGGridDblClick();
    void SGGridDrawCell(int col, int row, const QRect &rect, GridDrawState state);
    void BtnCalcClick(QObject *sender);
    void RGCongChaeClick();
    void BtnCalcSumClick();
    void BtnNewClick();
    void BtnPrintClick();
    void BtnCalcPrtClick();
    void BtnMakeClick();
    void PCaptionResize();

    const std::unique_ptr<Ui::TFrmMoveCalc> ui;
    QWidget *m_detailScroll = nullptr;
    std::vector<TGridValue> m_columns;
    // The bond rates of the last calculation, so that a change of the bond type recomputes the bond.
    QString m_locMoveRate = QStringLiteral("0");
    QString m_subMoveRate = QStringLiteral("0");
    int m_selectRow = 1;
    int m_filling = 0;
    QString m_reportName;
};

// The calculator's form variable; null while none is open.
extern QPointer<TFrmMoveCalc> FrmMoveCalc;
