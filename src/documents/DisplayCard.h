#pragma once

#include "documents/DocumentRecord.h"

#include <QString>

struct Dealer;
class Report;

// The display card of a car offered for sale, "중고자동차의 상품내역" (A4, one card a band row):
// RepDemoUse, for association 16 RepDemoUse_US. The printing window prints one card from its record;
// the ledger prints one card per presented car by filling the report from its row callback.

// The card's report for the dealer's association.
QString DisplayCardReportName(const Dealer &dealer);
// The blank card's report: association 16 prints RepDemoUse_US from 20180409 on (today "YYYYMMDD"),
// RepDemoUse before and for every other association.
QString BlankDisplayCardReportName(const QString &today, const Dealer &dealer);

// The association's own labels, once before filling: association 12 labels the year "년형/최초등록일",
// hides the "년식" suffix and aligns the year to the left.
void PrepareDisplayCard(Report &report, const Dealer &dealer);

// Fills one card from a car's columns, named as the record query names them (OldCarNo, YYMM, FirstDay,
// ShowDay, Km, Numcc, BackTax, PenalTax, Debit, Credit, ExpAmt, JesiModelName, Gas, AutoGbn, CheckDay,
// SagoMemo, CarDetailOption, ShopName, ShopTel, MobileNum; the association-16 card also CarKind and
// DemoAmt). Every data object of the card is emptied first, so a card never shows a value of the one
// before; a column the car lacks prints empty (amounts "0").
void FillDisplayCard(Report &report, const DocumentRecord &car);
// The trade-kind mark: "매매의 알선" (AlSun) for a brokerage, else "매매" (Meme).
void SetDisplayCardMark(Report &report, bool brokerage);

// The main options as the card prints them: a leading "," dropped ("A,B" lists are stored with one).
QString DisplayCardOptionText(const QString &value);
// The options' type size on RepDemoUse: 12 pt under 100 characters, 11 under 150, else 10.
int DisplayCardOptionPoints(const QString &text);
