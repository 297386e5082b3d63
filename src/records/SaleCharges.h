#pragma once

#include <QString>

// Point charges and contract-number rules of the sale report and the dealer purchase.

// The two deals the sale window records.
enum class SaleMode
{
    SaleReport,    // "매도신고": a presented car sold to a buyer
    DealerPurchase // "상사매입": the dealership buys a consigned car itself
};

// True for the associations whose dealers pay points for a sale report or a dealer purchase (the
// ledger checks their balance and the sale window shows it).
bool IsPointChargingAssociation(const QString &govNo, bool conNoYN, const QString &danjiNo);

// The point check of a deal: below refuse the deal is refused, below warn the dealer is warned
// (0: no such limit).
struct SalePointLimits
{
    int refuse = 0;
    int warn = 0;
};
SalePointLimits SalePointCheck(const QString &govNo, bool conNoYN, const QString &danjiNo, SaleMode mode);

// The dealer's balance: TotalPoint of its newest TBL_JH_Point row (highest Seq), 0 without rows.
// Database errors pass through.
long long PointBalance(const QString &shopNo);

// "[ 잔여포인트 : " + balance "#,##0" + " ]".
QString PointBalanceCaption(long long balance);

// The edit mask of the contract number per association (80 shows a fixed "61-" that is not stored).
QString ConNoMask(const QString &govNo);

// Whether the contract number can be typed in the sale window of the association.
bool ConNoEnabled(const QString &govNo, bool conNoYN);
