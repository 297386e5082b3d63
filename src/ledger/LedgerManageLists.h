#pragma once

#include "ledger/LedgerPrints.h"

#include <QByteArray>
#include <QString>

class Report;

// The dealer-management lists below "<상사관리자용>": 매입전체 (N54 화면, N55 엑셀, N56 조합화면),
// 매출전체 (N57-N59), 알선전체 (N60-N62), 매출/알선 (N63-N65), 매입/매출 (N66-N68) and 매입[제시]기준
// (N69-N71). "화면" previews RepListSangsa, "엑셀" writes the rows to a spreadsheet, "조합화면" previews
// RepListJohap with the association's stamp and chairman.

// The totals of a RepListSangsa list over all its rows, in won.
struct ManageListTotals
{
    qint64 saleAmt = 0;
    qint64 alsunAmt = 0;
    qint64 regiCommi = 0;
    qint64 profitAmt = 0;
    qint64 manageAmt = 0;
};
// Each column's texts read as numbers; a text that is no number counts 0.
ManageListTotals SumManageList(const LedgerPrintRows &rows);

// Fills RepListSangsa for the screen item (N54 ... N69): titles, period, plate form and totals.
void FillRepListSangsa(Report &report, const QString &item, const LedgerPeriod &period,
                       const LedgerPrintRows &rows, const Dealer &dealer);
// Fills RepListJohap for the item (N56 ... N71); stamp and chairman are the first row's.
void FillRepListJohap(Report &report, const QString &item, const LedgerPeriod &period,
                      const LedgerPrintRows &rows, const QByteArray &stamp, const QString &chairMan,
                      const Dealer &dealer);

// "화면"/"엑셀" of a list: period check, query, "조회내역이 없습니다." when empty, spreadsheet, or preview
// followed by the usage-log row (none for 매입[제시]기준).
void LedgerPrintManageList(const LedgerSelection &selection, const QString &item);
// "조합화면" of a list: period check, query, "조회내역이 없습니다." when empty, preview.
void LedgerPrintJohapList(const LedgerSelection &selection, const QString &item);
