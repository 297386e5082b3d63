#pragma once

#include <QHash>
#include <QString>
#include <array>
#include <optional>

// The figures of a sales-management ledger row: the entry detail's computed edits and the
// settlement sheets' totals. Pure functions over the row's values, so that every case of the deal
// kinds and staff boxes can be checked in a table.

// A whole-won amount as an edit or a column holds it: separators ignored; empty or no whole number
// counts 0.
qint64 WonValue(const QString &text);
// The VAT contained in a whole amount (amount x 10 / 110) rounded to the nearest won.
qint64 ContainedVat(qint64 amount);

// One of the seven cost items with its evidence kind.
struct CostItem
{
    qint64 amount = 0;
    QString evidence;
};
inline constexpr int CostItemCount = 7;
// Cost items in the order CarRepair, CarCheck, Insure, Refuel, Market, Finace, Other.
extern const std::array<const char *, CostItemCount> CostItemNames;

// What the entry detail reads before it computes.
struct DetailValues
{
    bool purchaseBook = false;
    QString saleGbn;
    bool noMeipEmp = false; // "없슴" ticked: no purchase (owner) employee
    bool noSaleEmp = false; // "없슴" ticked: no selling employee
    qint64 meipAmt = 0;
    qint64 saleAmt = 0;
    qint64 carOwnerAmt = 0;
    qint64 saleCommi = 0;
    qint64 buyCommi = 0;
    qint64 meipTax = 0;
    std::optional<qint64> storedSaleTax; // nullopt: the stored SaleTax is empty
    qint64 shopParkAmt = 0;
    qint64 shopCommi = 0;
    qint64 custRegiAmt = 0;
    qint64 meipRegiAmt = 0;
    qint64 carOwnerCommi = 0;
    qint64 carOwnerTax = 0;
    qint64 carOwnerWHTax = 0;
    qint64 saleEmpCommi = 0;
    qint64 saleEmpTax = 0;
    qint64 saleEmpWHTax = 0;
    std::array<CostItem, CostItemCount> costs;
};

// The edits the detail sets, by control name (DiAmt, TaxAmt, OtherTaxAmt, AmtTot, MeipTax, SaleTax,
// InOutAmt, Profits, SaleInOutTot, ShopInAmt, CarOwnerTot, SaleEmpTot); an edit missing from the
// result keeps what the query gave it.
QHash<QString, qint64> DetailFigures(const DetailValues &v);

// The settlement sheets.
enum class SettlementSheet
{
    Shop, // RepShop "판매내역(상세)"
    Meip, // RepMeip "차주내역서"
    Sale  // RepSale "판매자내역서"
};

// The text an object of a sheet shows for a query column: amounts "#,##0" and empty below 1,
// evidence kinds and other texts with "[" made full-width, days "YYYY-MM-DD".
QString SheetColumnText(const QString &column, const QString &value);

// The computed objects of a sheet from the query row (column -> text), each as printed: "#,##0",
// CarOwnerTot "#,##" (0 empty), an emptied object as an empty text. Objects not in the result keep
// the column text. Also the markers MeipEmpYN/SaleEmpYN and the addressee lines.
QHash<QString, QString> SheetFigures(SettlementSheet sheet, const QHash<QString, QString> &row);
