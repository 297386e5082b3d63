#pragma once

#include <QString>
#include <span>

class SqlQuery;
struct Dealer;

// How the record edit save turns a control into the value it sends.
enum class MasterValueKind
{
    Text,       // the edit's, combo box's or memo's text as shown
    Integer,    // the text as an integer, 0 when empty or not a number
    Number,     // a money edit's text without separators
    Day,        // a mask edit's text without the mask's dashes
    Enciphered, // the number input's text with its dashes, enciphered
    Item,       // the chosen item of a radio group, empty when none
    Consent,    // "Y" when the first item is chosen, otherwise "N"
    Context     // the current dealer's association or dealer number
};

// One parameter of SP_JH_MasterSaveNew: its name, the control (or context value) it is read from and
// its conversion.
struct MasterSaveParam
{
    const char *name;
    const char *source;
    MasterValueKind kind;
};

// The parameters of SP_JH_MasterSaveNew in call order.
std::span<const MasterSaveParam> MasterSaveParams();

// Puts "CALL SP_JH_MasterSaveNew(:BaseNo, ...)" on query, without binding.
void AddMasterSaveCall(SqlQuery &query);

// Registers one party of the dealer through SP_JH_SaleCustomSave and returns the new customer number.
// Throws SqlError.
struct MasterCustomer
{
    QString showEmpNo;
    QString customNo;
    QString customName;
    QString customGbn;
    QString juminNo; // enciphered
    QString tel;
    QString zip;
    QString zipAddr;
    QString addr;
    QString lawCode;
    QString dealType; // "판매" or "구매"
};
QString SaveMasterCustomer(SqlQuery &query, const MasterCustomer &customer, const Dealer &dealer);

// The dealer ledger row a record edit opens on.
struct MasterLedgerRow
{
    QString baseNo;
    QString goodNo;
    QString showDay; // the dealer's profile is read as of this day
    QString regGbn;  // the deal kind
    QString state;
    bool purchase = false; // the car has a dealer-purchase row (OldGoodNo)
    bool sold = false;     // the row has a sale of its own (SaleNo)
};

// Puts the record edit's read of the row on query (every value bound), for dealer shopNo: V_SaleShop's
// fields with the dealer's profile; with a purchase row the profile as of the presentation day and the
// purchase side under the "Old" names (the registration values too while the row has no sale). Opens
// nothing.
void PrepareMasterRecord(SqlQuery &query, const MasterLedgerRow &row, const QString &shopNo);

// The plate events of one car of dealer shopNo, newest request day first and, within a day,
// newest entry first: InDay, PlateGbn, PlateDetail, EmpName, InDate, Idx, BaseNo. Opens nothing.
void PreparePlateList(SqlQuery &query, const QString &baseNo, const QString &shopNo);

// One plate event through SP_JH_CarPlateSave (executed). Throws SqlError.
struct PlateEvent
{
    QString goodNo, baseNo, shopName, permitNo, zip, zipAddr, addr, topName, topJuminNo, plateGbn,
        plateDetail, empName, inDay;
};
void SavePlateEvent(SqlQuery &query, const PlateEvent &event, const QString &shopNo);

// Deletes dealer shopNo's plate event idx (SP_JH_CarPlateDelete). Throws SqlError.
void DeletePlateEvent(SqlQuery &query, const QString &idx, const QString &shopNo);
