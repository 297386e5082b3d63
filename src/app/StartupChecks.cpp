/*
 * Builds the login and dealer-switch checks as SQL on a caller's SqlQuery and turns their rows
 * into messages, the long-unsold car memo and the search panel's staff lists. Each query function
 * resets the query, adds its SQL, binds ShopNo and opens it. The association number govNo picks
 * the filters and the wording. The version check keeps the server's version in gServerVersion and
 * the time of its read in gSession.
 */
#include "app/StartupChecks.h"

#include "data/Context.h"
#include "data/SqlQuery.h"
#include "lib/ActionGuard.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"

namespace StartupChecks {

namespace {
// Active means RetireDay is NULL or empty; the employee queries below all use the alias E.
const QString kActive = QStringLiteral("IFNULL(E.RetireDay, '') = ''");
// Today plus days as YYYYMMDD text. Stored days are compared with it as strings, which sorts
// correctly because both are fixed-width digits.
QString todayPlus(int days)
{
    return QStringLiteral("DATE_FORMAT(CURDATE() + INTERVAL %1 DAY, '%Y%m%d')").arg(days);
}
// The employee's latest non-empty licence end day. It is NULL when there is none, and then every
// comparison with it fails.
const QString kLatestLicenceEnd = QStringLiteral(
    "(SELECT MAX(L.LiEndDay) FROM TBL_JH_LicenseLog L WHERE L.ShopNo = E.ShopNo AND L.EmpNo = E.EmpNo "
    "AND IFNULL(L.LiEndDay, '') <> '')");
} // namespace

// The day is cut from warrantyEndDay as four, two and two characters, so it expects YYYYMMDD. m
// and d are the months and days left.
QString InsuranceWarning(const QString &warrantyEndDay, int m, int d)
{
    if (warrantyEndDay.isEmpty())
        return {};
    const QString date =
        MessageWith(QStringLiteral("%1년%2월%3일"),
                    {warrantyEndDay.mid(0, 4), warrantyEndDay.mid(4, 2), warrantyEndDay.mid(6, 2)});
    // Overdue: d = -3 with m at most 0 reports 3 days elapsed.
    if (m <= 0 && d < 0)
        return QStringLiteral("상사 보증보험이 ") + QString::number(-d) +
               QStringLiteral("일 경과 되었습니다..") + QStringLiteral("\r\r") +
               QStringLiteral("상사 보증보험 만료 날짜가 ") + date + QStringLiteral(" 입니다..") +
               QStringLiteral("\r\r") + QStringLiteral("갱신 후 만료 날짜를 수정하세요..");
    // m of 0 or 1 with d from 0 to 14 gives a warning, and d = 0 reads as today. d of 15 or more,
    // m of 2 or more, or a negative d with a positive m give nothing.
    if (m >= 0 && m < 2 && d >= 0) {
        if (d == 0)
            return QStringLiteral(
                "상사 보증보험 만료 날짜가 오늘  입니다..\r\r갱신 후 만료 날짜를 수정하세요..");
        if (d <= 14)
            return QStringLiteral("상사 보증보험이 ") + QString::number(d) +
                   QStringLiteral("일 남아 있습니다..") + QStringLiteral("\r\r") +
                   QStringLiteral("상사 보증보험 만료 날짜가 ") + date + QStringLiteral(" 입니다..");
    }
    return {};
}

QString InsuranceWarning(const SqlQuery &profile)
{
    return InsuranceWarning(profile.str(QStringLiteral("WarrantyEndDay")),
                            profile.toInt(QStringLiteral("AlramMonth")),
                            profile.toInt(QStringLiteral("AlramDay")));
}

QString EmployeeWarning(SqlQuery &q, const QString &govNo, const QString &shopNo, Wave wave)
{
    q.reset();
    // Associations 80 and 99 name the employees, tagging insurance rows InsEnd and licence rows
    // LiEnd. An end before today plus 15 counts, so an end 14 days ahead is included.
    if (govNo == QLatin1String("80") || govNo == QLatin1String("99")) {
        q.addSql(QStringLiteral("SELECT 'InsEnd' AS Gbn, E.EmpName FROM TBL_JH_Employee E"));
        q.addSql(QStringLiteral("WHERE E.ShopNo = :ShopNo AND ") + kActive +
                 QStringLiteral(" AND IFNULL(E.RetireGbn, '') = ''"));
        q.addSql(QStringLiteral("  AND IFNULL(E.InsureEndDay, '') <> '' AND E.InsureEndDay < ") +
                 todayPlus(15));
        q.addSql(QStringLiteral("GROUP BY E.EmpName"));
        q.addSql(QStringLiteral("UNION ALL"));
        q.addSql(QStringLiteral("SELECT 'LiEnd' AS Gbn, E.EmpName FROM TBL_JH_Employee E"));
        q.addSql(QStringLiteral("JOIN TBL_JH_LicenseLog L ON L.ShopNo = E.ShopNo AND L.EmpNo = E.EmpNo"));
        // Only the licence row with the highest Seq is checked here, unlike kLatestLicenceEnd,
        // which takes the highest end day.
        q.addSql(QStringLiteral("  AND L.Seq = (SELECT MAX(L2.Seq) FROM TBL_JH_LicenseLog L2"));
        q.addSql(QStringLiteral("               WHERE L2.ShopNo = E.ShopNo AND L2.EmpNo = E.EmpNo)"));
        q.addSql(QStringLiteral("WHERE E.ShopNo = :ShopNo AND ") + kActive +
                 QStringLiteral(" AND IFNULL(E.RetireGbn, '') = ''"));
        q.addSql(QStringLiteral("  AND IFNULL(L.LiEndDay, '') <> '' AND L.LiEndDay < ") + todayPlus(15));
        q.addSql(QStringLiteral("GROUP BY E.EmpName"));
        q.bind(QStringLiteral("ShopNo"), shopNo);
        q.open();
        if (q.isEmpty())
            return {};
        QStringList licence, insurance;
        // Rows not tagged LiEnd go to the insurance list. An empty list leaves its line with only
        // the label.
        for (q.first(); !q.eof(); q.next())
            (q.str(QStringLiteral("Gbn")) == QLatin1String("LiEnd") ? licence : insurance)
                << MessageValue(q.str(QStringLiteral("EmpName")));
        // Only the insurance names differ by wave: ', ' at login and ',' at a dealer switch.
        const QString insuranceSep = wave == Wave::Login ? QStringLiteral(", ") : QStringLiteral(",");
        return QStringLiteral("사원증   15일이전 또는 만료기간이 도래된 사원 : ") +
               licence.join(QLatin1Char(',')) + QStringLiteral("\r\r") +
               QStringLiteral("딜러보험 15일이전 또는 만료기간이 도래된 사원 : ") +
               insurance.join(insuranceSep) + QStringLiteral("\r\r") +
               QStringLiteral("사원관리에서 확인후에 사원증이나 보증기간을 갱신하여 주시기 바랍니다.");
    }

    // Other associations only count. They count warranties ended by today, or latest licences
    // ending within days of today, where days is 30 for 11, 15 for 12 and otherwise 0, meaning
    // ended by today.
    int days = 0;
    QString head = QStringLiteral("사원증 만료기간이 도래된 사원이 존재하거나");
    if (govNo == QLatin1String("11")) {
        days = 30;
        head = QStringLiteral("사원증 30일이전 또는 만료기간이 도래된 사원이 존재하거나");
    } else if (govNo == QLatin1String("12")) {
        days = 15;
        head = QStringLiteral("사원증 15일이전 또는 만료기간이 도래된 사원이 존재하거나");
    }
    q.addSql(QStringLiteral("SELECT COUNT(*) AS Cnt FROM TBL_JH_Employee E"));
    q.addSql(QStringLiteral("WHERE E.ShopNo = :ShopNo AND ") + kActive);
    q.addSql(QStringLiteral("  AND ((IFNULL(E.WarrantyEndDay, '') <> '' AND E.WarrantyEndDay <= "
                            "DATE_FORMAT(CURDATE(), '%Y%m%d'))"));
    q.addSql(QStringLiteral("       OR ") + kLatestLicenceEnd + QStringLiteral(" <= ") + todayPlus(days) +
             QStringLiteral(")"));
    // At login, association 31 leaves out employees with no job or with the job 대표.
    if (govNo == QLatin1String("31") && wave == Wave::Login)
        q.addSql(QStringLiteral("  AND IFNULL(E.EmpJob, '') <> '' AND E.EmpJob <> '대표'"));
    q.bind(QStringLiteral("ShopNo"), shopNo);
    q.open();
    if (q.value(0).toInt() <= 0)
        return {};
    return head + QStringLiteral("\r\r사원보증 만료기간이 도래된 사원이 존재합니다.\r\r사원관리에서 확인후에 "
                                 "사원증이나 보증기간을 갱신하여 주시기 바랍니다.");
}

QString LongUnsoldCars(SqlQuery &q, const QString &govNo, const QString &shopNo)
{
    if (govNo != QLatin1String("31") && govNo != QLatin1String("99"))
        return {};
    q.reset();
    // A car is overdue once its ShowDay, less one day, plus %1 months lies before today. That is
    // 23 months for passenger cars or cars with no kind, and 35 months for the others.
    const QString shown =
        QStringLiteral("(STR_TO_DATE(D.ShowDay, '%Y%m%d') - INTERVAL 1 DAY + INTERVAL %1 MONTH) < CURDATE()");
    q.addSql(QStringLiteral("SELECT D.OldCarNo, D.CarKind FROM TBL_JH_DemoMaster D"));
    q.addSql(QStringLiteral("WHERE D.ShopNo = :ShopNo"));
    q.addSql(QStringLiteral("  AND (D.State = '제시(상사)' OR (D.State = '미이전' AND D.SaleNo IS NULL))"));
    q.addSql(QStringLiteral("  AND D.RegiPayYN = 'N'"));
    q.addSql(QStringLiteral("  AND (((D.CarKind LIKE '%승용%' OR IFNULL(D.CarKind, '') = '') AND ") +
             shown.arg(23) + QStringLiteral(")"));
    q.addSql(QStringLiteral("    OR (IFNULL(D.CarKind, '') <> '' AND D.CarKind NOT LIKE '%승용%' AND ") +
             shown.arg(35) + QStringLiteral("))"));
    // Cars with a kind come first and those without come last, each group ordered by ShowDay.
    q.addSql(QStringLiteral("ORDER BY CASE WHEN IFNULL(D.CarKind, '') = '' THEN 1 ELSE 0 END, D.ShowDay"));
    q.bind(QStringLiteral("ShopNo"), shopNo);
    q.open();
    if (q.isEmpty())
        return {};
    QStringList passenger, other;
    // Cars without a kind fail the 승용 test, so they land on the 기타 line even though the 23-month
    // rule chose them.
    for (q.first(); !q.eof(); q.next())
        (q.str(QStringLiteral("CarKind")).contains(QStringLiteral("승용")) ? passenger : other)
            << q.str(QStringLiteral("OldCarNo"));
    return QStringLiteral("승용 : ") + passenger.join(QStringLiteral(", ")) + QLatin1Char('\n') +
           QStringLiteral("기타 : ") + other.join(QStringLiteral(", "));
}

// Both lists are refilled in step from one query, one EmpNo and one EmpName per row, without
// retired or blacklisted employees.
void LoadEmployeeLists(SqlQuery &q, const QString &govNo, const QString &shopNo, QStringList *empNos,
                       QStringList *empNames)
{
    q.reset();
    q.addSql(QStringLiteral("SELECT E.EmpNo, E.EmpName FROM TBL_JH_Employee E"));
    q.addSql(QStringLiteral("WHERE E.ShopNo = :ShopNo AND ") + kActive);
    q.addSql(QStringLiteral("  AND IFNULL(E.BlackListYN, '') <> 'Y'"));
    // Association 16 drops the job 등록 and 31 drops expired warranties. Associations 11 and 99 need
    // a latest licence ending today or later, which also drops employees who have no licence.
    if (govNo == QLatin1String("16"))
        q.addSql(QStringLiteral("  AND IFNULL(E.EmpJob, '') <> '등록'"));
    if (govNo == QLatin1String("31"))
        q.addSql(QStringLiteral("  AND (IFNULL(E.WarrantyEndDay, '') = '' OR E.WarrantyEndDay >= "
                                "DATE_FORMAT(CURDATE(), '%Y%m%d'))"));
    if (govNo == QLatin1String("11") || govNo == QLatin1String("99"))
        q.addSql(QStringLiteral("  AND ") + kLatestLicenceEnd +
                 QStringLiteral(" >= DATE_FORMAT(CURDATE(), '%Y%m%d')"));
    if (govNo == QLatin1String("14"))
        q.addSql(QStringLiteral("ORDER BY CASE WHEN E.Position = '대표' THEN 0 ELSE 1 END, E.EmpName"));
    else
        q.addSql(QStringLiteral("ORDER BY E.EmpName"));
    q.bind(QStringLiteral("ShopNo"), shopNo);
    q.open();
    empNos->clear();
    empNames->clear();
    for (q.first(); !q.eof(); q.next()) {
        empNos->append(q.str(QStringLiteral("EmpNo")));
        empNames->append(q.str(QStringLiteral("EmpName")));
    }
}

// So '1.10' is not newer than '1.9', because '1' sorts before '9' at the third character.
bool ServerVersionIsNewer(const QString &serverVersion, const QString &localVersion)
{
    // Character code by character code; when one is a prefix of the other, the longer is greater.
    return QString::compare(serverVersion, localVersion, Qt::CaseSensitive) > 0;
}

bool CheckServerVersion(SqlQuery &q, const QString &localVersion)
{
    // A swallowed error leaves read false and the local version stands, so a failed read never
    // reports an update. An empty version table does the same.
    const bool read = IgnoreSqlErrorUnlessLost([&]() {
        q.reset();
        q.addSql(QStringLiteral("SELECT Version FROM TBL_VER_Sangsa ORDER BY Seq DESC LIMIT 1"));
        q.open();
        gServerVersion = q.isEmpty() ? localVersion : q.str(0);
        q.close();
    });
    if (!read)
        gServerVersion = localVersion;
    // The time is stamped after a failed read too, so the next due check waits the full interval.
    gSession.gServerVersionReadAt = Clock::now();
    return ServerVersionIsNewer(gServerVersion, localVersion);
}

bool CheckServerVersionWhenDue(SqlQuery &q, const QString &localVersion)
{
    const QDateTime &readAt = gSession.gServerVersionReadAt;
    const QDateTime now = Clock::now();
    // The cached answer holds for kServerVersionEveryMinutes after a read. A read time later than
    // now, as when the clock goes back, forces a fresh read.
    if (readAt.isValid() && readAt <= now && now < readAt.addSecs(kServerVersionEveryMinutes * 60))
        return ServerVersionIsNewer(gServerVersion, localVersion);
    return CheckServerVersion(q, localVersion);
}

} // namespace StartupChecks
