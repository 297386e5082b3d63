/*
 * Prints one dealership's fee statement. The rows are opened by OpenFeeStatementRows on
 * DM->QryGov_Tmp, and five amount columns are totalled over all rows. The association's stamp is
 * then read on DM->QryGov. The report's single-value objects are filled from the totals, and the
 * per-row cells are served through a value callback that reads the rows while the preview runs.
 * All of this runs inside RunAction under a busy cursor.
 */
#include "app/UGJPrint.h"
#include "app/UGJPrintQueries.h"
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
    // The English locale groups thousands with commas whatever the system locale is, so 1234567 is
    // written "1,234,567".
    return QLocale(QLocale::English).toString(value);
}

} // namespace

void PrintFeeStatement(QWidget *parent, const Dealer &dealer)
{
    RunAction(parent, [&] {
        BusyCursor busy;
        SqlQuery &rows = DM->QryGov_Tmp;
        OpenFeeStatementRows(rows, dealer.govNo, dealer.shopNo);
        if (rows.recordCount() == 0) {
            StyledShowMessage(QStringLiteral("내역이 없습니다."), 4);
            return;
        }
        qint64 memTotal = 0, saleTotal = 0, medoTotal = 0, misuTotal = 0, conTotal = 0;
        // The totals are summed in qint64 across every row. NowMisuTotal is already each row's sum
        // of the three account amounts, so misuTotal equals memTotal + saleTotal + conTotal.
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
        info.bind(QStringLiteral("GovNo"), dealer.govNo);
        // The stamp always comes from the GovSubNo "1" row of the dealer's association.
        info.bind(QStringLiteral("GovSubNo"), QStringLiteral("1"));
        info.open();

        Report report(Report::resourcePath(QStringLiteral("RepGJPrint")));
        const QByteArray stamp =
            info.isEmpty() ? QByteArray() : info.value(QStringLiteral("DocStamp")).toByteArray();
        report.setPictureData(QStringLiteral("Stamp"), stamp);
        info.close();

        // Shop name and fax are read from the first row. Every row is joined to the same ShopNo,
        // so each row carries the same values.
        rows.first();
        report.object(QStringLiteral("ShopName")).setText(rows.str(QStringLiteral("ShopName")));
        report.object(QStringLiteral("Fax")).setText(rows.str(QStringLiteral("Fax")));
        report.object(QStringLiteral("GovName")).setText(dealer.govName);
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
        // The callback holds rows by reference, so the query must stay open until preview returns.
        // A row outside the result or a name that is not a result column gives nullopt. InMonth is
        // passed as text such as "03월", and every other column is formatted through amount().
        report.setValueCallback([&rows, fields](const QString &name, int row) -> std::optional<QString> {
            if (row < 0 || row >= rows.recordCount() || !fields.contains(name))
                return std::nullopt;
            if (name == QLatin1String("InMonth"))
                return rows.valueAt(row, name).toString();
            return amount(rows.valueAt(row, name).toLongLong());
        });
        report.selectDefaultPrinter();
        QString error;
        // A report that cannot be previewed shows its error text in a message, and the function
        // then returns normally.
        if (!report.preview(parent, &error))
            StyledShowMessage(MessageValue(error), 4);
    });
}
