#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>

class SqlConnection;
class SqlQuery;

// The window's filters, as the ledger's controls hold them.
struct SaleMgFilter
{
    QString year;
    QString strMonth;
    QString endMonth;
    QString panelCarNo; // the main window's search-panel plate
    QString oldCarNo;
    QString oldSaleName;
    QString meipEmpName;
    QString newCarNo;
    QString buyName;
    QString saleEmpName;
    int seekGbn = 0; // 0 "전체", 1 "제시", 2 "매도"
};

// The parts of the withholding ledger.
enum WithholdingParts
{
    WithholdingOwner = 0x1,
    WithholdingSeller = 0x2,
    WithholdingBoth = WithholdingOwner | WithholdingSeller
};

// Each builds its statement on query (reset first), every value bound.
// The list of one book: 77 fields in the sales book, 37 in the purchase book.
void BuildSaleMgSearch(SqlQuery &query, bool purchaseBook, const QString &shopNo, const SaleMgFilter &filter);
// The entry detail's row of a book for one SyncNo.
void BuildSaleMgDetail(SqlQuery &query, bool purchaseBook, const QString &shopNo, const QString &syncNo);
// The settlement sheets' row for one SyncNo.
void BuildSaleMgSheet(SqlQuery &query, const QString &shopNo, const QString &syncNo);
// The tax ledgers.
void BuildPurchaseLedger(SqlQuery &query, const QString &shopNo, const SaleMgFilter &filter);
void BuildOwnSalesLedger(SqlQuery &query, const QString &shopNo, const SaleMgFilter &filter);
void BuildBrokeredLedger(SqlQuery &query, const QString &shopNo, const SaleMgFilter &filter);
void BuildWithholdingLedger(SqlQuery &query, const QString &shopNo, const SaleMgFilter &filter, int parts);

// Copies the dealer's car records of the months startMonth to endMonth ("YYYYMM") into the book
// ("매입" or "판매"); returns how many were copied.
qint64 SyncSaleManager(SqlQuery &query, const QString &shopNo, const QString &shopName,
                       const QString &startMonth, const QString &endMonth, const QString &book);
// Takes the dealer's ledger row syncNo off both books (UseYN 'N').
void HideSaleManagerRow(SqlQuery &query, const QString &shopNo, const QString &syncNo);
// Stores the entry detail's values, in the order of the procedure's parameters.
void SaveSaleMgDetail(SqlQuery &query, const QList<QVariant> &values);

// The dealer's sales-ledger settings by column (ShopParkAmt, ShopCommi, CustRegiAmt, MeipRegiAmt,
// SaleVatRate, SaleMgPass), as stored; nullopt when none are stored.
// Opens on query one party of the dealer's car record baseNo for the detail window: the seller
// (SaleName, SaleCustomerGbn, SaleJumin, SaleTel) of the dealer's purchase row for a trade, else of
// record goodNo; the buyer (BuyName, BuyCustomerGbn, BuyJumin, BuyTel) of record goodNo.
void OpenSaleMgParty(SqlQuery &query, bool seller, bool trade, const QString &baseNo, const QString &goodNo,
                     const QString &shopNo);

std::optional<QHash<QString, QString>> ReadSaleMgSettings(SqlConnection &connection, const QString &shopNo);
// Stores them: pass as stored (hashed), each fee under its column's name.
void SaveSaleMgSettings(SqlQuery &query, const QString &shopNo, const QString &pass,
                        const QList<std::pair<QString, QString>> &fees, const QVariant &vatRate);
