#pragma once

#include "data/Dealer.h"
#include "inspection/CarCheckSendList.h"

#include <QByteArray>
#include <QString>
#include <functional>

class MaskEdit;
class QComboBox;
class QLineEdit;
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
// Through the association account, in one procedure: the record's result and its car's state, both or
// neither; false when the server refused it. A server out of reach throws (SqlError).
bool StoreResult(SqlConnection &association, const StoreValues &values);

// The controls of a window that sends, from its form.
struct SendControls
{
    QLineEdit *tableGbn = nullptr;
    QLineEdit *companyCode = nullptr;
    QLineEdit *carCheckNo = nullptr;
    QLineEdit *shopBaseNo = nullptr;
    QLineEdit *baseNo = nullptr;
    QLineEdit *workNo = nullptr;
    QLineEdit *carKind = nullptr;
    QLineEdit *saleDay = nullptr;
    QLineEdit *buyName = nullptr;
    QLineEdit *oldCarNo = nullptr;
    QLineEdit *km = nullptr;
    QLineEdit *msgCode = nullptr;
    QLineEdit *msgDetail = nullptr;
    MaskEdit *checkSendDay = nullptr;
    // The entry window's only.
    QComboBox *warrantyType = nullptr;
};

// The controls every sending form has under the same names.
template<class Form> SendControls ControlsOf(const Form &form)
{
    SendControls c;
    c.tableGbn = form.TableGbn;
    c.companyCode = form.CompanyCode;
    c.carCheckNo = form.CarCheckNo;
    c.shopBaseNo = form.ShopBaseNo;
    c.baseNo = form.BaseNo;
    c.workNo = form.WorkNo;
    c.carKind = form.CarKind;
    c.saleDay = form.SaleDay;
    c.buyName = form.BuyName;
    c.oldCarNo = form.OldCarNo;
    c.km = form.Km;
    c.msgCode = form.MSGCode;
    c.msgDetail = form.MSGDetail;
    c.checkSendDay = form.CheckSendDay;
    return c;
}

// A window that sends.
struct SendWindow
{
    // The window the controls belong to: nothing is written to them once it is gone.
    QWidget *window = nullptr;
    SendControls controls;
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
void Run(const SendWindow &window, const Dealer &dealer);

} // namespace CarCheckTransmit
