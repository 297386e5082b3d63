#pragma once

#include "data/Dealer.h"
#include "lib/GridRoutines.h"
#include "platform/Dialogs.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>
#include <exception>
#include <memory>

class Edit;
class QTimer;
class SqlQuery;

namespace Ui {
class TFrmSeek;
}

// The extra condition of the dealer lookups "상사조회" and "상사검색", set by the calling window's
// code: only dealers in State (when not empty) and none of ExcludedShopNos. Each value is bound.
struct TSeekShopCondition
{
    QString State;
    QStringList ExcludedShopNos;
};

// The pick list: the caption names one of the lookups, the hidden edits and public fields carry its
// criteria. exec() gives Picked when a row was picked (SGGrid's current row), Cancelled or NotFound
// when the lookup found nothing; a database error of the lookup is thrown from exec().
class TFrmSeek : public QDialog, public DealerView
{
    Q_OBJECT

public:
    // Results of exec(), as modal results.
    enum Result
    {
        Picked = mrOk,
        Cancelled = mrCancel,
        NotFound = mrAbort
    };

    explicit TFrmSeek(const Dealer &dealer, QWidget *parent = nullptr);
    ~TFrmSeek() override;

    int exec() override;
    void reject() override;

    // Column (1 to 20) of the current lookup whose field name is vFieldName (exact case); 0 when none.
    int getSeekCol(const QString &vFieldName) const;

    Edit *SeekName() const;
    Edit *SeekEtc() const;
    Edit *SeekNo() const;
    StringGrid *SGGrid() const;

    QString ssBranchNo; // GovSubNo filter of "상사검색"
    QString ssDanjiNo;  // DanjiNo filter of "상사검색"
    TSeekShopCondition SeekShopCondition;

    void BtnApplyClick();
    void BtnExitClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void RunLookup();
    void TMTimer();
    void SGGridSelectCell(int col, int row);
    void SGGridDrawCell(int col, int row, const QRect &rect, GridDrawState state);
    void fill(SqlQuery &query, int startCol);
    void DecryptJuminColumn();

    const std::unique_ptr<Ui::TFrmSeek> ui;
    QTimer *TM;
    std::array<TGridValue, 21> m_columns;
    int m_columnCount = 0;
    int m_selectRow = 1;
    int m_foundRows = 0;
    bool m_autoPick = false;
    bool m_markClosedShops = false;
    std::exception_ptr m_error;
};
