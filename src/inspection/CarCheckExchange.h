#pragma once

#include "data/Dealer.h"

namespace Ui {
class TFrmCarcheckSend;
}
class WebPane;

// The exchange window's fetch and import, working on its form.
namespace CarCheckExchange {

// "연계정보(점검기록부) 불러오기": asks the agencies' services for the record of CarCheckNo, keeps the
// reply in Memo1 and sMemo and shows the source's record page in wb1 or the system browser.
void Fetch(Ui::TFrmCarcheckSend &form, WebPane *wb1);

// "저장": reads the kept reply and stores the record and its valuation in one transaction, then the
// car record's number and days, refreshes the ledger and enables the send.
void Import(Ui::TFrmCarcheckSend &form, const Dealer &dealer);

} // namespace CarCheckExchange
