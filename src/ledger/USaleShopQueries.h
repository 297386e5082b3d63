#pragma once

#include <QString>
#include <QStringList>

class SqlQuery;

// The ledger's statements: fixed pieces of SQL, every value bound.
namespace SaleShopQueries {

// What the ledger search reads from the dealer, the main window's search panel and the
// ledger's own inputs.
struct SearchInputs
{
    QString govNo, shopNo, ledgerYear;
    int state = 2;  // RGSeekGbn: 0 전체, 1 원부, 2 제시, 3 미이전, 4 매도, 5 반환
    int detail = 0; // RGDetailGbn: 0 전체, 1 위탁, 2 매매
    // main window
    QString carNo, startDay, endDay, empName, modelName, carCode, modelCode;
    // ledger
    QString saleName, buyName, newCarNo, saleEmpName, oldSaleName;
    int risk = 0;  // CBOther item, 0 or -1 none
    int limit = 0; // rows at most; 0 all
};

// The row limit of the "전체" list: 50 unless CBAll is ticked; associations 13 and 99 by SearchCnt
// (1: 50, 2: 100, else all). Other state filters have none.
int RowLimit(const QString &govNo, int state, bool cbAll, int searchCnt);

// Prepares the ledger query on q (not opened).
void PrepareSearch(SqlQuery &q, const SearchInputs &in, const QStringList &fields);

// The newest record of any dealer that holds the car number as presented or untransferred ("제시..."
// or "미이전"; for associations 12, 31, 45 and 11 an untransferred car only while unsold), with its
// dealer's area, name and telephone; prepared on q (not opened).
void PreparePresentedDuplicate(SqlQuery &q, const QString &govNo, const QString &oldCarNo);

// Opens on q the transfer window's values of the dealer's record (ledger number baseNo, record goodNo):
// RegGbn ("알선위탁" for a customer-to-customer deal, else "매매"), the presentation, sale and
// registration fields, NewCarNo (the plate), BuyGbn.
void OpenTransferRecord(SqlQuery &q, const QString &baseNo, const QString &goodNo, const QString &shopNo);

// Whether the central inspection table CarCheck.<table> holds a record of the dealer's car baseNo (q is
// left closed).
bool InspectionRecorded(SqlQuery &q, const QString &table, const QString &baseNo, const QString &shopNo);
// Whether a 몰던카 record of the inspection number is stored for any dealership (q is left closed).
bool MoldeonRecorded(SqlQuery &q, const QString &carCheckNo);

// The PhotoYN of the listing demoNo ("" when there is none); q is left closed.
QString ListingPhotoYN(SqlQuery &q, const QString &demoNo);

} // namespace SaleShopQueries
