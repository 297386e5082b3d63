#pragma once

#include "inspection/CarCheckSendList.h"

#include <QByteArray>
#include <QString>
#include <functional>

class QWidget;
class SqlConnection;

// The transmission of a stored inspection record to the safety authority through the maker's relay
// page ([hosts] relay), and the storing of its result.
namespace CarCheckTransmit {

// The keys of the source row.
struct RecordKey
{
    QString tableGbn;
    QString companyCode;
    QString carCheckNo;
    QString shopBaseNo;
    QString shopNo;
    QString govNo;
};

// Reads the stored record with its valuation and the dealer's permit number from the central
// database; false when there is none.
bool LoadSourceRow(SqlConnection &central, const RecordKey &key, CarCheckSendList::Row *row);

// Days from the inspection day to tomorrow on the association server; 0 when the day is no date.
int AlramDay(SqlConnection &association, const QString &carCheckDay);

// The request body: names and values as CP949 bytes, form-encoded, joined by "&". A value that CP949
// cannot hold leaves the body empty and names its key in badKey.
QByteArray EncodeBody(const CarCheckSendList::Fields &fields, QString *badKey);

struct Reply
{
    QString receiptDay; // RCEPT_DE
    QString code;       // CNTC_RESULT_CODE
    QString detail;     // CNTC_RESULT_DTLS
};

// Reads the relay's answer (decoded by the charset of contentType: EUC-KR, else UTF-8); false when
// the body is no XML or lacks the result element.
bool ReadReply(const QByteArray &body, const QByteArray &contentType, Reply *reply);

// What the result store writes.
struct StoreValues
{
    QString tableGbn;
    QString carCheckNo;
    QString shopNo;
    QString shopBaseNo; // the car's ledger number
    QString baseNo;     // the record's own ledger number
    QString workNo;     // as shown in the window
    Reply reply;
    QString checkSendDay; // the window's receipt day without the mask's dashes
};
enum class StoreOutcome
{
    Stored,
    NothingStored, // the record row could not be written
    RecordOnly     // the record row is written, the car row is not
};
// Through the association account: the record row by CarCheck.SP_CarCheck_SendResult, then the car row.
StoreOutcome StoreResult(SqlConnection &association, const StoreValues &values);

// A window that sends: its fields are found by their object names.
struct SendWindow
{
    QWidget *window = nullptr;
    CarCheckSendList::Sender sender = CarCheckSendList::Sender::Entry;
    // The window's resend code (UPD_CODE).
    QString *updCode = nullptr;
    // Runs the window's send again (the resend after a confirmed "MSG60007").
    std::function<void()> resend;
    // Closes the window (and those it belongs to) after an accepted send.
    std::function<void()> closeAccepted;
};

// One click of "전송하기", with its messages; the ledger is searched at the end of every run that
// reached the relay.
void Run(const SendWindow &window);

} // namespace CarCheckTransmit
