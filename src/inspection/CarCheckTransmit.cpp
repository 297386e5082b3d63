/*
 * Sends one stored inspection record to the safety authority's relay and stores the answer it
 * gives. Run checks the window's business number, then buildFields loads the stored row through
 * LoadSourceRow, checks the inspection day's age with AlramDay and builds the request lines.
 * EncodeBody turns those lines into CP949 form bytes, postAndRead posts them and parses the answer
 * with ReadReply, and StoreResult writes the outcome through the association connection. The
 * window's updCode is read and rewritten along the way, first by ResendCode and then by
 * distanceConfirmed. The values the store needs are copied out of the controls before the post,
 * because the window can be gone by the time the answer arrives.
 */
#include "inspection/CarCheckTransmit.h"

#include "data/Context.h"
#include "data/SqlQuery.h"
#include "data/UDM.h"
#include "inspection/LedgerSearch.h"
#include "lib/ActionGuard.h"
#include "lib/FormRoutines.h"
#include "platform/AppConfig.h"
#include "platform/Clock.h"
#include "platform/Codepage.h"
#include "platform/Dialogs.h"
#include "platform/Http.h"
#include "widgets/MaskEdit.h"

#include <QComboBox>
#include <QDomDocument>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QWidget>

namespace CarCheckTransmit {

namespace {

using CarCheckSendList::Sender;

// Bound as DirectGbn both when loading records of source "7" and in every result store, whatever
// the record's source.
const QString kMoldeon = QStringLiteral("몰던카");

// Reads columns by position, not by name, because the joined C.* and I.* repeat names such as Seq
// and CarCheckNo; toString turns NULL into the empty text the Row type promises.
CarCheckSendList::Row rowOf(const SqlQuery &q)
{
    CarCheckSendList::Row row;
    const QStringList names = q.fieldNames();
    // The record's columns come first; the valuation's keys of the same name do not replace them.
    for (int c = 0; c < names.size(); ++c)
        if (!row.contains(names.at(c)))
            row.insert(names.at(c), q.value(c).toString());
    return row;
}

// Wraps a dialog text in the same FONT tag that the entry window uses for its own dialogs.
QString fontText(const QString &text)
{
    return QStringLiteral("<FONT face=\"@굴림체\">") + text + QStringLiteral("</FONT>");
}

// Trailing slashes are all dropped before the page path is appended, so a base ending in "//"
// still gives a single separator. An empty setting yields an empty URL, and postAndRead then skips
// the post.
QString relayUrl(const QString &path)
{
    QString base = AppConfig::value(QStringLiteral("hosts"), QStringLiteral("relay")).trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base.isEmpty() ? QString() : base + path;
}

} // namespace

// Picks one of three queries by tableGbn. "0" reads the dealer's own table, "7" reads the direct
// table for the fixed DirectGbn whoever the dealer is, and anything else reads the direct table by
// BaseNo. Each query keeps the first row by C.Seq and then I.Seq. The inner join on TBL_ShopInfo
// with GovNo in the first and third cases returns no row for a shop outside that association; for
// "7" the join is LEFT, so PermitNo can be empty.
bool LoadSourceRow(SqlConnection &central, const RecordKey &key, CarCheckSendList::Row *row)
{
    SqlQuery q(&central);
    if (key.tableGbn == QLatin1String("0")) {
        // The valuation is the dealer's own: without ShopNo another dealer's could be sent.
        q.setSql(QStringLiteral(
            "SELECT C.*, S.PermitNo, I.* FROM CarCheck.TBL_CarCheck_2018 C"
            " JOIN TBL_ShopInfo S ON S.ShopNo = C.ShopNo AND S.GovNo = :GovNo"
            " LEFT JOIN CarCheck.TBL_CarCheck_Invest I ON I.CompanyCode = C.CompanyCode"
            " AND I.CarCheckNo = C.CarCheckNo AND I.ShopNo = C.ShopNo"
            " WHERE C.CompanyCode = :CompanyCode AND C.ShopNo = :ShopNo AND C.CarCheckNo = :CarCheckNo"
            " ORDER BY C.Seq, I.Seq LIMIT 1"));
        // A company code that is not a number, after trimming, binds as 0.
        q.bind(QStringLiteral("CompanyCode"), key.companyCode.trimmed().toInt());
    } else if (key.tableGbn == QLatin1String("7")) {
        // Records of this source are taken over by whichever dealer sends them.
        q.setSql(QStringLiteral(
            "SELECT C.*, S.PermitNo, I.* FROM CarCheck.TBL_CarCheck_Direct_2018 C"
            " LEFT JOIN TBL_ShopInfo S ON S.ShopNo = :ShopNo AND S.GovNo = :GovNo"
            " LEFT JOIN CarCheck.TBL_CarCheck_Invest_Direct I ON I.CarCheckNo = C.CarCheckNo"
            " AND I.ShopNo = :ShopNo"
            " WHERE C.CarCheckNo = :CarCheckNo AND C.CompanyCode = 1 AND C.DirectGbn = :DirectGbn"
            " ORDER BY C.Seq, I.Seq LIMIT 1"));
        q.bind(QStringLiteral("DirectGbn"), kMoldeon);
    } else {
        q.setSql(
            QStringLiteral("SELECT C.*, S.PermitNo, I.* FROM CarCheck.TBL_CarCheck_Direct_2018 C"
                           " JOIN TBL_ShopInfo S ON S.ShopNo = C.ShopNo AND S.GovNo = :GovNo"
                           " LEFT JOIN CarCheck.TBL_CarCheck_Invest_Direct I ON I.BaseNo = C.BaseNo"
                           " AND I.CarCheckNo = C.CarCheckNo AND I.ShopNo = C.ShopNo"
                           " WHERE C.CarCheckNo = :CarCheckNo AND C.BaseNo = :BaseNo AND C.ShopNo = :ShopNo"
                           " AND C.CompanyCode = :CompanyCode ORDER BY C.Seq, I.Seq LIMIT 1"));
        q.bind(QStringLiteral("BaseNo"), key.shopBaseNo);
        q.bind(QStringLiteral("CompanyCode"), key.companyCode.trimmed().toInt());
    }
    q.bind(QStringLiteral("GovNo"), key.govNo);
    q.bind(QStringLiteral("ShopNo"), key.shopNo);
    q.bind(QStringLiteral("CarCheckNo"), key.carCheckNo);
    q.open();
    // On no row *row is left untouched.
    if (q.isEmpty())
        return false;
    q.first();
    *row = rowOf(q);
    return true;
}

// Counts on the association server's calendar, so the client's clock plays no part. A record
// inspected today gives 1, one from 119 days ago gives 120 and is accepted, and one from 120 days
// ago gives 121 and is refused by buildFields. STR_TO_DATE yields NULL for a text that is not a
// date, and that case returns 0.
int AlramDay(SqlConnection &association, const QString &carCheckDay)
{
    SqlQuery q(&association);
    q.setSql(QStringLiteral(
        "SELECT DATEDIFF(CURDATE() + INTERVAL 1 DAY, STR_TO_DATE(:Day, '%Y%m%d')) AS AlramDay"));
    q.bind(QStringLiteral("Day"), carCheckDay.trimmed());
    q.open();
    if (q.isEmpty() || q.isNull(QStringLiteral("AlramDay")))
        return 0;
    return q.value(QStringLiteral("AlramDay")).toInt();
}

// Each value goes to CP949 and back; any difference means a character CP949 cannot hold. The first
// such field stops the whole body, so later fields are not checked. An empty field list also gives
// an empty body, with badKey left as it was.
QByteArray EncodeBody(const CarCheckSendList::Fields &fields, QString *badKey)
{
    QByteArray body;
    for (const auto &[name, value] : fields) {
        const QByteArray bytes = Codepage::toCp949(value);
        if (Codepage::fromCp949(bytes) != value) {
            if (badKey)
                *badKey = name;
            return {};
        }
        // The "&" goes only between pairs, never before the first one.
        if (!body.isEmpty())
            body += '&';
        // The name is encoded with the same codepage, but only the value passes the round-trip
        // check.
        body += Http::formEncodeBytes(Codepage::toCp949(name)) + '=' + Http::formEncodeBytes(bytes);
    }
    return body;
}

// The three charset names in the content type are all decoded as CP949; any other type, or a
// missing one, is read as UTF-8.
bool ReadReply(const QByteArray &body, const QByteArray &contentType, Reply *reply)
{
    const QByteArray type = contentType.toLower();
    const bool korean = type.contains("euc-kr") || type.contains("cp949") || type.contains("ks_c_5601");
    const QString xml = korean ? Codepage::fromCp949(body) : QString::fromUtf8(body);
    QDomDocument doc;
    if (!doc.setContent(xml))
        return false;
    // The result element is taken as the first child of the root's first child. Its tags are read
    // by name, so a missing tag gives empty text, and Run then treats an empty code as no result.
    const QDomElement result = doc.documentElement().firstChildElement().firstChildElement();
    if (result.isNull())
        return false;
    reply->receiptDay = result.firstChildElement(QStringLiteral("RCEPT_DE")).text();
    reply->code = result.firstChildElement(QStringLiteral("CNTC_RESULT_CODE")).text();
    reply->detail = result.firstChildElement(QStringLiteral("CNTC_RESULT_DTLS")).text();
    return true;
}

// The returned flag comes from IgnoreSqlErrorUnlessLost wrapped around the procedure call.
bool StoreResult(SqlConnection &association, const StoreValues &v)
{
    return IgnoreSqlErrorUnlessLost([&]() {
        SqlQuery q(&association);
        q.setSql(QStringLiteral("CALL SP_JH_CarCheckSendResultSave(:TableGbn, :CarCheckNo, :ShopNo, :BaseNo,"
                                " :ShopBaseNo, :WorkNo, :DirectGbn, :Code, :Detail, :CheckSendDay)"));
        q.bind(QStringLiteral("TableGbn"), v.tableGbn);
        q.bind(QStringLiteral("CarCheckNo"), v.carCheckNo);
        q.bind(QStringLiteral("ShopNo"), v.shopNo);
        q.bind(QStringLiteral("BaseNo"), v.baseNo);
        q.bind(QStringLiteral("ShopBaseNo"), v.shopBaseNo);
        q.bind(QStringLiteral("WorkNo"), v.workNo);
        // DirectGbn is fixed here even for records whose source is "0" or some other source.
        q.bind(QStringLiteral("DirectGbn"), kMoldeon);
        q.bind(QStringLiteral("Code"), v.reply.code);
        q.bind(QStringLiteral("Detail"), v.reply.detail);
        q.bind(QStringLiteral("CheckSendDay"), v.checkSendDay);
        q.exec();
    });
}

namespace {

// The fields to send of the stored record, when it is there and its check day is valid and recent.
bool buildFields(const SendWindow &sw, const Dealer &dealer, const RecordKey &key,
                 CarCheckSendList::Fields *fields)
{
    const SendControls &c = sw.controls;
    const bool entry = sw.sender == Sender::Entry;
    CarCheckSendList::Row row;
    // The row comes from the central connection, while the age check and the store use the
    // association one.
    if (!LoadSourceRow(DM->FDData, key, &row)) {
        StyledShowMessage(QStringLiteral("전송할 점검기록부가 없습니다..점검기록부를 저장 후 전송 하세요.."),
                          4);
        return false;
    }
    if (!entry)
        c.workNo->setText(row.value(QStringLiteral("WorkNo")));
    *sw.updCode =
        CarCheckSendList::ResendCode(dealer.govNo, row.value(QStringLiteral("CheckSendYN")), *sw.updCode);

    const QString carCheckDay = row.value(QStringLiteral("CarCheckDay"));
    // ResendCode has already rewritten the window's code at this point, so a record refused here
    // still leaves *sw.updCode changed.
    if (!CarCheckSendList::IsValidDay(carCheckDay)) {
        StyledShowMessage(
            QStringLiteral("점검일이 없거나 올바르지 않습니다..점검일 수정후 저장 전송 하세요.."), 4);
        return false;
    }
    const int alramDay = AlramDay(DM->FDGov, carCheckDay);
    if (alramDay > 120) {
        StyledShowMessage(CarCheckSendList::ExpiredMessage(carCheckDay, alramDay), 4);
        return false;
    }

    CarCheckSendList::WindowValues values;
    values.sender = sw.sender;
    values.shopNo = dealer.shopNo;
    values.tableGbn = key.tableGbn;
    values.carKind = c.carKind->text();
    // Exchange forms leave warrantyType null, so the combo is read only when the sender is the
    // entry window and the pointer is set.
    values.warrantyType = entry && c.warrantyType ? c.warrantyType->currentText() : QString();
    values.workNo = c.workNo->text();
    values.saleDay = c.saleDay->text();
    values.buyName = c.buyName->text();
    values.updCode = *sw.updCode;
    values.today = Clock::today();
    *fields = CarCheckSendList::Build(row, values);
    return true;
}

// Posts the fields to the relay and reads its reply; says why when either fails, and searches the ledger
// again.
bool postAndRead(const QString &url, const QByteArray &body, Reply *reply)
{
    Http::Result result;
    // With an empty URL nothing is posted and the default result goes to the failure branch.
    if (!url.isEmpty())
        result =
            Http::post(url, body, QByteArrayLiteral("application/x-www-form-urlencoded; charset=euc-kr"));
    if (!result.ok) {
        Http::logFailure(QStringLiteral("inspection record relay"), url, result);
        StyledMessageDlg(QStringLiteral("연계오류"),
                         QStringLiteral("교통안전공단 네트워크가 지연됩니다.\r\r잠시 후 이용하세요!"),
                         mtWarning, 4, 0, mbOK);
        RunLedgerSearch();
        return false;
    }

    // The reply's Content-Type header decides how its bytes are decoded.
    if (!ReadReply(result.body, result.header("Content-Type"), reply)) {
        StyledShowMessage(QStringLiteral("전송 결과를 읽을 수 없습니다..잠시 후 다시 전송 하세요.."), 4);
        RunLedgerSearch();
        return false;
    }
    return true;
}

// A distance the agency doubts: the clerk confirms it (the record goes again as a correction) or keeps the
// sent one. False when nothing more is to be done.
bool distanceConfirmed(const SendWindow &sw, const QString &govNo, const QString &oldCarNo, const QString &km)
{
    // Only the associations that keep the window's code may confirm the distance; for the others
    // the record cannot go again from here.
    if (!CarCheckSendList::KeepsWindowCode(govNo)) {
        StyledShowMessage(QStringLiteral("주행거리 오입력 입니다..조합에 문의하세요.."), 4);
        RunLedgerSearch();
        return false;
    }
    const QString question = fontText(
        MessageWith(QStringLiteral("차번 : %1\r주행거리 : %2KM\r실 주행 거리가 맞습니까?"), {oldCarNo, km}));
    // On a yes answer the code becomes "R" and the window's send runs again. The inner run keeps
    // that "R", because ResendCode keeps the window's code for these associations. The outer run
    // then stops without storing the doubted reply; on a no answer the code is "N" and the caller
    // stores it.
    if (DM->MessageDialogOpen(QStringLiteral("성능정보"), question, QStringLiteral("취소"),
                              QStringLiteral("확인")) == mrYes) {
        *sw.updCode = QStringLiteral("R");
        if (sw.resend)
            sw.resend();
        RunLedgerSearch();
        return false;
    }
    *sw.updCode = QStringLiteral("N");
    return true;
}

} // namespace

void Run(const SendWindow &sw, const Dealer &dealer)
{
    // Modal dialogs and the network wait let the window close and delete itself, so every later
    // write to a control is guarded by this pointer.
    QPointer<QWidget> window = sw.window;
    const SendControls &c = sw.controls;
    const bool entry = sw.sender == Sender::Entry;

    // Station business number: all ten digits, as the save asks (the exchange window sends the stored one).
    static const QRegularExpression tenDigits(QStringLiteral("^[0-9]{10}$"));
    // Dashes are removed before the check: "123-45-67890" passes, while "123-45-6789" or a number
    // containing a blank fails.
    if (entry && !tenDigits.match(c.workNo->text().remove(QLatin1Char('-')).trimmed()).hasMatch()) {
        StyledShowMessage(QStringLiteral("점검장 사업자 번호를 확인 입력,저장 후 진행 해주세요.."), 4);
        c.workNo->setFocus();
        return;
    }

    RecordKey key{c.tableGbn->text(),   c.companyCode->text(), c.carCheckNo->text(),
                  c.shopBaseNo->text(), dealer.shopNo,         dealer.govNo};
    CarCheckSendList::Fields fields;
    bool ready = false;
    // If buildFields throws inside RunAction, ready stays false and the run ends there.
    RunAction(window, [&]() { ready = buildFields(sw, dealer, key, &fields); });
    if (!ready)
        return;

    QString badKey;
    const QByteArray body = EncodeBody(fields, &badKey);
    // An empty body is reported as a bad character in the field named by badKey.
    if (body.isEmpty()) {
        StyledShowMessage(
            MessageWith(
                QStringLiteral("%1 항목에 전송할 수 없는 문자가 있습니다..수정 저장 후 전송 하세요.."),
                {badKey}),
            4);
        return;
    }

    // What the question and the result store read, taken before the window can go.
    const QString oldCarNo = c.oldCarNo->text();
    const QString km = c.km->text();
    StoreValues store;
    store.tableGbn = key.tableGbn;
    store.carCheckNo = key.carCheckNo;
    store.shopNo = dealer.shopNo;
    store.shopBaseNo = key.shopBaseNo;
    store.baseNo = c.baseNo->text();
    store.workNo = c.workNo->text();

    const QString url = relayUrl(CarCheckSendList::PagePath(sw.sender, dealer.govNo));
    Reply reply;
    if (!postAndRead(url, body, &reply))
        return;
    // The reply is shown only while the window exists, but the run goes on either way.
    if (window) {
        c.checkSendDay->setText(reply.receiptDay);
        c.msgCode->setText(reply.code);
        c.msgDetail->setText(reply.detail);
    }
    if (reply.code.isEmpty()) {
        StyledShowMessage(QStringLiteral("연계 결과가 없습니다..잠시 후 다시 전송 하세요.."), 4);
        RunLedgerSearch();
        return;
    }

    // The only reply code that distanceConfirmed handles, after the reply has already been shown
    // in the window.
    if (reply.code == QLatin1String("MSG60007") && !distanceConfirmed(sw, dealer.govNo, oldCarNo, km))
        return;

    store.reply = reply;
    // With the window open, the date is read through its mask control, which per the header drops
    // the dashes; otherwise the raw receipt day is stored.
    store.checkSendDay = window ? GetControlValue(c.checkSendDay) : reply.receiptDay;
    const QString notStored =
        QStringLiteral("전송 결과가 저장되지 않았습니다 !\r점검기록부와 차량 모두 저장되지 않았습니다..");
    bool stored = false;
    // A lost server is said below what was not stored.
    const bool said = !RunAction(
        window, [&]() { stored = StoreResult(DM->FDGov, store); }, notStored);
    // The ledger is searched again after every store attempt, before any message is shown.
    RunLedgerSearch();
    if (!stored) {
        if (!said)
            StyledShowMessage(notStored, 4);
        return;
    }
    // Only this code gets the success message and closes the window; any other stored code ends
    // silently apart from the ledger search.
    if (reply.code == QLatin1String("MSG50000")) {
        StyledShowMessage(QStringLiteral("성능전송이 완료 되었습니다..."), 4);
        if (sw.closeAccepted)
            sw.closeAccepted();
    }
}

} // namespace CarCheckTransmit
