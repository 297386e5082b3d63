#pragma once

#include <QString>
#include <optional>

class SqlQuery;
class SqlConnection;

// The listing ledger's statements on the central listing view and table; every value is bound.
namespace OnCarDeJang {

// What the search lists: the window's filters and caption check boxes, and the main window's search
// panel. Empty texts and unticked boxes leave their condition out.
struct ListingFilter
{
    QString govNo;
    QString shopNo;
    bool ownOnly = true;      // "상사매물조회": the current dealer's listings (of its association)
    bool advertised = false;  // "광고중매물만"
    bool registered = false;  // "광고등록매물"
    bool provisional = false; // "임시등록 차량": DemoType "원부"
    QString oldCarNo;         // part of the plate
    QString city;
    QString area;
    QString fromYear;
    QString toYear;
    QString autoGbn;
    QString gas;
    QString color;
    QString kmItem;         // the chosen mileage item, "50,000 km이하"
    bool noCheckNo = false; // "점검번호 미등록"
    bool noPhoto = false;   // "사진 미등록"
    bool noPrice = false;   // "가격 미등록"
    QString jesiModelName;  // part of the certificate's car name
    QString makerCode;
    QString carCode;   // only with a maker
    QString modelCode; // only with a maker and a car
    QString empNo;     // the panel's employee, when one is named
};

// The most rows a search lists.
constexpr int MaxRows = 500;

// The kilometres of a mileage item: the number written before "km", separators removed
// ("50,000 km이하" gives 50000); nullopt when the text holds none.
std::optional<int> KmLimit(const QString &item);

// Puts the search on query: the grid's columns of V_PhotoMan_Car (ImageYN "Y" when ImageFlag holds
// any character other than "N"; GovNo last), live listings only, the filter's conditions, newest DemoDay and
// InDate first, at most MaxRows rows. A mileage item lists the cars with at most its kilometres.
void PrepareListingSearch(SqlQuery &query, const ListingFilter &filter);

// Marks the dealer's live listing demoNo removed ("팔린매물", "상사매물관리 삭제") through the
// association's procedure, on an association query, stamped with the server's time as the listing's
// saves are; the number of rows changed (0: not a listing of this association and dealer, or no
// longer listed). Database errors pass through.
qint64 RemoveListing(SqlQuery &query, const QString &demoNo, const QString &shopNo);

// Opens on query the cities of the region codes (group 002, without group 16): CodeGroupNo,
// CodeGroupName, by CodeGroupNo.
void OpenCities(SqlQuery &query);
// Opens on query the areas (CodeName) of the city cityNo, by CodeNo.
void OpenAreas(SqlQuery &query, const QString &cityNo);

} // namespace OnCarDeJang
