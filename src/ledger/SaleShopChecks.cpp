/*
 * Runs the checks made before a ledger sale report: inspection-record lookups on the database, the
 * deposit page asked over HTTP, and the partner's payment confirmation. InspectionAllowsSale reads
 * the dealer's newest inspection record through readRecord and hands it to depositAllows. For some
 * associations it falls back to a second read of the direct table. It then judges the record's
 * age, and every refusal shows its message before returning. Each read resets the caller's query
 * first and closes it afterwards, and DepositAllows and PartnerPaymentConfirmed can also be called
 * on their own.
 */
#include "ledger/SaleShopChecks.h"

#include "data/Dealer.h"
#include "data/SqlQuery.h"
#include "platform/AppConfig.h"
#include "platform/Dialogs.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <optional>

namespace SaleShopChecks {

namespace {

// A member's text as the page writes it, without double quotes.
QString plain(const QJsonValue &value)
{
    // Numbers and booleans go through QVariant, so true becomes "true" and 0 becomes "0". Removing
    // quotes lets a member written as "\"000\"" compare equal to "000".
    QString text = value.isString() ? value.toString() : value.toVariant().toString();
    return text.remove(QLatin1Char('"'));
}

bool isOneOf(const QString &value, std::initializer_list<const char *> list)
{
    // Exact, case-sensitive comparison with each literal in turn.
    for (const char *v : list) {
        if (value == QLatin1String(v))
            return true;
    }
    return false;
}

// The age in days of the newest inspection record a statement finds (to tomorrow on the server's
// clock), with its DirectGbn where the statement reads it.
struct InspectionRecord
{
    // Null when CarCheckDay is NULL or not a YYYYMMDD date, because STR_TO_DATE, and so DATEDIFF,
    // give NULL then.
    QVariant age;
    QString directGbn;
};

// Counts to tomorrow, so a record inspected today has age 1 and one inspected 120 days ago has age
// 121. Every %1 of a statement is replaced by this text.
const QString kAge =
    QStringLiteral("DATEDIFF(CURDATE() + INTERVAL 1 DAY, STR_TO_DATE(CarCheckDay, '%Y%m%d'))");

using Binds = QList<std::pair<QString, QVariant>>;

// q is reset first so that SQL and binds of an earlier read don't carry over. Only the first row
// is read, and an empty result gives nullopt.
std::optional<InspectionRecord> readRecord(SqlQuery &q, const QString &sql, const Binds &binds,
                                           bool withDirectGbn)
{
    q.reset();
    q.addSql(sql.arg(kAge));
    for (const auto &[name, value] : binds)
        q.bind(name, value);
    q.open();
    std::optional<InspectionRecord> record;
    if (!q.isEmpty())
        record = InspectionRecord{q.value(0), withDirectGbn ? q.str(1) : QString()};
    q.close();
    return record;
}

// The insurance deposit of a direct record, asked of associations 99 and 12 and dealer 101005.
bool depositAllows(const Dealer &dealer, const QString &directGbn, const QString &carCheckNo,
                   const QString &oldCarNo)
{
    // Dealers outside associations 99 and 12, other than shop 101005, skip the page and pass.
    if (!isOneOf(dealer.govNo, {"99", "12"}) && dealer.shopNo != QStringLiteral("101005"))
        return true;
    const QString refusal = QStringLiteral("성능점검 보험료을 입금하셔야 매도처리 하실수 있습니다.");
    // Only "제시매도" sends the plate (carno) along with the inspection number.
    if (directGbn == QStringLiteral("제시매도"))
        return DepositAllows({{QStringLiteral("carno"), oldCarNo},
                              {QStringLiteral("checkno"), carCheckNo},
                              {QStringLiteral("directGbn"), directGbn},
                              {QStringLiteral("gbn"), QStringLiteral("매도신고")}},
                             QStringLiteral("성능점검 보험료을 입금여부를 확인할수 없습니다."), refusal);
    // Two other DirectGbn values ask the page without the plate. Any other value passes, including
    // the empty one read for an inspection-table record.
    if (directGbn == QStringLiteral("공정정보협회") || directGbn == QStringLiteral("엔카"))
        return DepositAllows({{QStringLiteral("checkno"), carCheckNo},
                              {QStringLiteral("directGbn"), directGbn},
                              {QStringLiteral("gbn"), QStringLiteral("매도신고")}},
                             QStringLiteral("성능점검 보험료 입금여부를 확인할수 없습니다."), refusal);
    return true;
}

} // namespace

bool DepositAllows(const Http::FormFields &fields, const QString &failureMessage,
                   const QString &refusalMessage)
{
    Http::Options options;
    options.contentEncoding = QByteArrayLiteral("euc-kr");
    const Http::Result result = Http::postForm(
        Http::hostUrl(Http::Host::Api, QStringLiteral("/dg/getDeposit.php?")), fields, options);
    if (!result.ok) {
        StyledShowMessage(failureMessage);
        return false;
    }
    // An empty or whitespace-only body lets the action go on without parsing.
    if (result.body.trimmed().isEmpty())
        return true;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(result.body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        StyledShowMessage(failureMessage);
        return false;
    }
    const QJsonObject reply = doc.object();
    // Only this exact pair refuses. A statuscode of "000" with paid "true", or with paid missing,
    // passes, as does any other statuscode.
    if (plain(reply.value(QLatin1String("statuscode"))) == QLatin1String("000") &&
        plain(reply.value(QLatin1String("paid"))) == QLatin1String("false")) {
        StyledShowMessage(refusalMessage);
        return false;
    }
    return true;
}

bool PartnerPaymentConfirmed(const QString &carCheckNo)
{
    // With no partner host configured, the check is skipped and the number counts as paid.
    QString base = AppConfig::value(QStringLiteral("hosts"), QStringLiteral("payment_partner"));
    if (base.isEmpty())
        return true;
    // Trailing slashes are removed so that the path, which starts with "/", joins with a single
    // slash.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QString number = carCheckNo;
    number.remove(QLatin1Char('-'));
    Http::Options options;
    options.followRedirects = false;
    options.contentEncoding = QByteArrayLiteral("euc-kr");
    options.headers.append(
        {QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/x-www-form-urlencoded")});
    const Http::Result result =
        Http::get(base + QStringLiteral("/api/CheckPaper/getPaymentConfirm/206/") + number, options);
    // Only a successful reply whose body holds the exact text "Value":0 gives false. A failed
    // call, or the text written with a space after the colon, counts as paid.
    return !(result.ok && result.body.contains("\"Value\":0"));
}

InspectionVerdict InspectionAllowsSale(SqlQuery &q, const Dealer &dealer, const QString &carCheckNo,
                                       const QString &oldCarNo)
{
    const auto ageAllows = [&](const QVariant &days) {
        // A null age passes. Because the age counts to tomorrow, a record inspected 120 days ago
        // (age 121) is refused and one inspected 119 days ago passes. Association 80 is never
        // refused for age.
        if (!days.isNull() && days.toInt() > 120 && dealer.govNo != QStringLiteral("80")) {
            StyledShowMessage(QStringLiteral(
                "성능점검을 받은지 120 지났습니다!.\r\r재 성능점검을 받으신후 매도신고 가능합니다."
                "\r\r문의사항이 있으시면 조합으로 문의 하세요!"));
            return InspectionVerdict::Refused;
        }
        return InspectionVerdict::Allowed;
    };
    // The dealer's own newest record in one read: the inspection table's, else the direct table's.
    const Binds own{{QStringLiteral("CarCheckNo"), carCheckNo}, {QStringLiteral("ShopNo"), dealer.shopNo}};
    // The Src column orders the inspection table's row (1) before the direct table's (2), so the
    // direct record is used only when the dealer has no inspection-table record for the number.
    // Each branch keeps only its newest row by InDate.
    std::optional<InspectionRecord> record = readRecord(
        q,
        QStringLiteral(
            "SELECT Age, DirectGbn FROM ((SELECT 1 AS Src, %1 AS Age, NULL AS DirectGbn FROM "
            "CarCheck.TBL_CarCheck_2018 WHERE CarCheckNo = :CarCheckNo AND ShopNo = :ShopNo "
            "ORDER BY InDate DESC LIMIT 1) UNION ALL (SELECT 2, %1, DirectGbn FROM "
            "CarCheck.TBL_CarCheck_Direct_2018 WHERE CarCheckNo = :CarCheckNo AND ShopNo = :ShopNo "
            "ORDER BY InDate DESC LIMIT 1)) R ORDER BY Src LIMIT 1"),
        own, true);
    // The inspection table's record has no DirectGbn: no deposit is asked for it.
    if (record && !depositAllows(dealer, record->directGbn, carCheckNo, oldCarNo))
        return InspectionVerdict::Refused;
    // Reached only when neither table has a row of this dealer. This read ignores ShopNo, so a
    // matching record of any dealer counts, and no deposit is asked for it.
    if (!record && isOneOf(dealer.govNo, {"11", "99"}))
        record =
            readRecord(q,
                       QStringLiteral("SELECT %1 AS Age FROM CarCheck.TBL_CarCheck_Direct_2018 WHERE "
                                      "CarCheckNo = :CarCheckNo AND DirectGbn = '몰던카' AND CompanyCode = "
                                      "'1' ORDER BY InDate DESC LIMIT 1"),
                       {{QStringLiteral("CarCheckNo"), carCheckNo}}, false);
    if (record)
        return ageAllows(record->age);
    // Reached when no read found a row.
    StyledShowMessage(QStringLiteral(
        "성능점검내역이 입력되지 않았습니다!..\r\r점검내역을 입력하셔야 매도가 가능 합니다.."));
    return InspectionVerdict::NotRecorded;
}

} // namespace SaleShopChecks
