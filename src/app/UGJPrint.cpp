#include "app/UGJPrint.h"
#include "platform/BusyCursor.h"

#include "data/Context.h"
#include "data/UDM.h"
#include "lib/ActionGuard.h"
#include "platform/AppConfig.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "report/Report.h"

#include <QCursor>
#include <QDate>
#include <QGuiApplication>
#include <QLocale>

namespace {

QString amount(qint64 value)
{
    return QLocale(QLocale::English).toString(value);
}

// The charge of one sale in the sales-performance account.
constexpr int SaleCharge = 3000;

} // namespace

void OpenFeeStatementRows(SqlQuery &query)
{
    query.close();
    query.clearSql();
    query.addSql(
        QStringLiteral("SELECT B.ShopName, B.TopName, B.Fax,"
                       "       CONCAT(RIGHT(C.InMonth, 2), '월') AS InMonth,"
                       "       CONCAT(RIGHT(C.InMonth, 2), '월') AS InMonth1,"
                       "       C.NowMemTotal, C.NowSaleTotal, C.NowSaleTotal DIV :SaleCharge AS MedoCnt,"
                       "       C.NowMemTotal + C.NowSaleTotal + C.NowConTotal AS NowMisuTotal, C.NowConTotal"
                       "  FROM TBL_JH_AccCustom A"
                       "  LEFT JOIN V_Shop B ON B.ShopNo = A.ShopNo"
                       "  JOIN (SELECT CustNo, InMonth,"
                       "               SUM(CASE WHEN AccNo = 1 THEN InAmt ELSE 0 END) AS NowMemTotal,"
                       "               SUM(CASE WHEN AccNo = 2 THEN InAmt ELSE 0 END) AS NowSaleTotal,"
                       "               SUM(CASE WHEN AccNo = 3 THEN InAmt ELSE 0 END) AS NowConTotal"
                       "          FROM V_AccMisu"
                       "         WHERE UseYN = 'Y' AND AccNo IN (1, 2, 3) AND InMonth >= :FromMonth"
                       "         GROUP BY CustNo, InMonth) C ON C.CustNo = A.CustNo"
                       " WHERE B.GovNo = :GovNo AND B.ShopNo = :ShopNo AND A.UseYN = 'Y'"
                       "   AND (C.NowMemTotal <> 0 OR C.NowSaleTotal <> 0 OR C.NowConTotal <> 0)"
                       // The whole month, so that the months of several years stand in their order.
                       " ORDER BY C.InMonth, A.CustNo"));
    query.bind(QStringLiteral("SaleCharge"), SaleCharge);
    query.bind(QStringLiteral("FromMonth"), QStringLiteral("202301"));
    query.bind(QStringLiteral("GovNo"), gGovNo);
    query.bind(QStringLiteral("ShopNo"), gShopNo);
    query.open();
}

void PrintFeeStatement(QWidget *parent)
{
    RunAction(parent, [&] {
        BusyCursor busy;
        SqlQuery &rows = DM->QryGov_Tmp;
        OpenFeeStatementRows(rows);
        if (rows.recordCount() == 0) {
            StyledShowMessage(QStringLiteral("내역이 없습니다."), 4);
            return;
        }
        qint64 memTotal = 0, saleTotal = 0, medoTotal = 0, misuTotal = 0, conTotal = 0;
        for (int r = 0; r < rows.recordCount(); ++r) {
            memTotal += rows.valueAt(r, QStringLiteral("NowMemTotal")).toLongLong();
            saleTotal += rows.valueAt(r, QStringLiteral("NowSaleTotal")).toLongLong();
            medoTotal += rows.valueAt(r, QStringLiteral("MedoCnt")).toLongLong();
            misuTotal += rows.valueAt(r, QStringLiteral("NowMisuTotal")).toLongLong();
            conTotal += rows.valueAt(r, QStringLiteral("NowConTotal")).toLongLong();
        }

        SqlQuery &info = DM->QryGov;
        info.close();
        info.clearSql();
        info.addSql(QStringLiteral("SELECT PsChairMan, DocStamp FROM TBL_JH_DocInfo"
                                   " WHERE GovNo = :GovNo AND GovSubNo = :GovSubNo"));
        info.bind(QStringLiteral("GovNo"), gGovNo);
        info.bind(QStringLiteral("GovSubNo"), QStringLiteral("1"));
        info.open();

        Report report(Report::resourcePath(QStringLiteral("RepGJPrint")));
        const QByteArray stamp =
            info.isEmpty() ? QByteArray() : info.value(QStringLiteral("DocStamp")).toByteArray();
        report.setPictureData(QStringLiteral("Stamp"), stamp);
        info.close();

        rows.first();
        report.object(QStringLiteral("ShopName")).setText(rows.str(QStringLiteral("ShopName")));
        report.object(QStringLiteral("Fax")).setText(rows.str(QStringLiteral("Fax")));
        report.object(QStringLiteral("GovName")).setText(gGovName);
        report.object(QStringLiteral("MemTotal")).setText(amount(memTotal));
        report.object(QStringLiteral("SaleTotal")).setText(amount(saleTotal));
        report.object(QStringLiteral("MedoTotal")).setText(amount(medoTotal));
        report.object(QStringLiteral("MisuTotal")).setText(amount(misuTotal));
        report.object(QStringLiteral("MisuTotal1")).setText(amount(misuTotal));
        report.object(QStringLiteral("ConTotal")).setText(amount(conTotal));
        report.object(QStringLiteral("NowDate"))
            .setText(Clock::today().toString(QStringLiteral("yyyy-MM-dd")));
        report.object(QStringLiteral("BankAccount"))
            .setText(AppConfig::value(QStringLiteral("fee_statement"), QStringLiteral("bank_account")));

        report.setRowCount(rows.recordCount());
        const QStringList fields = rows.fieldNames();
        report.setValueCallback([&rows, fields](const QString &name, int row) -> std::optional<QString> {
            if (row < 0 || row >= rows.recordCount() || !fields.contains(name))
                return std::nullopt;
            if (name == QLatin1String("InMonth"))
                return rows.valueAt(row, name).toString();
            return amount(rows.valueAt(row, name).toLongLong());
        });
        report.selectDefaultPrinter();
        QString error;
        if (!report.preview(parent, &error))
            StyledShowMessage(MessageValue(error), 4);
    });
}
