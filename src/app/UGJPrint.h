#pragma once

#include <QString>

class QWidget;
struct Dealer;

// The fee statement "조 합 비 안 내" of the current dealership, month by month since January 2023, in
// the report preview (command N29). "내역이 없습니다." when there is nothing to bill; a database
// error or a report that cannot be shown is said in a message.
void PrintFeeStatement(QWidget *parent, const Dealer &dealer);
