#pragma once

#include "app/ChildForm.h"
#include "lib/GridRoutines.h"

#include <array>
#include <memory>

namespace Ui {
class TFrmPointSerCh;
}
class SqlQuery;

// What the point history lists, from the two combos and the search panel.
struct PointHistoryFilter
{
    QString shopNo;
    QString govNo;
    QString amtGbn;
    QString prgGbn;
    QString empNo;
    QString startDay; // "YYYYMMDD" or empty
    QString endDay;
};

enum class PointHistoryQuery
{
    Combined,
    LookupsOnly,
    BookingsOnly
};

// The query the combos choose.
PointHistoryQuery ChoosePointHistoryQuery(const QString &prgGbn, const QString &amtGbn);
// Puts the chosen query with its bound values on query.
void PreparePointHistory(SqlQuery &query, const PointHistoryFilter &filter);

// "포인트 이력 조회": the dealer's point bookings and register lookups of a period.
class TFrmPointSerCh : public TChildForm
{
    Q_OBJECT

public:
    // The history grid's columns (조회구분 only in association 12).
    enum Column
    {
        ColNo,
        ColIndate,
        ColAmtGbn,
        ColPrgGbn,
        ColPoint,
        ColOldCarNo,
        ColEmpName,
        ColGbn,
        ColumnCount
    };

    explicit TFrmPointSerCh(QWidget *parent = nullptr);
    ~TFrmPointSerCh() override;

    void BtnSeekClick() override;
    void BtnPrintClick();
    void BtnExcelClick();
    void BtnExitClick();

private:
    void PCaptionResize();

    std::unique_ptr<Ui::TFrmPointSerCh> ui;
    std::array<TGridValue, ColumnCount> m_columns;
    int m_selectedRow = 1;
    QString m_reportName;
};

extern TFrmPointSerCh *FrmPointSerch;
