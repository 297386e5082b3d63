#pragma once

// The ledger tests' dealer, main window and rows.
#include "app/AppControl.h"
#include "app/UMain.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "ledger/USaleShop.h"
#include "ledger/Windows.h"
#include "platform/AppConfig.h"
#include "support/RecordWindowFixture.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"
#include "widgets/Control.h"
#include "widgets/StringGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace LedgerFixture {

inline const QString kShop = QStringLiteral("T5601");
inline const QString kOtherShop = QStringLiteral("T5602");
inline const TestDb::Dealers kDealers{.shops = {kShop, kOtherShop}};

inline bool prepare(QTemporaryDir &home, QString *why)
{
    if (!TestDb::available(why))
        return false;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    qputenv("PELMORA_FORCE_ONLINE", "1");
    SetTerminationStopsLoop(false);
    return true;
}

// The context of the test dealer in association gov (rows in VXDATA), DM connected.
inline bool connectAs(const QString &gov, const QString &shop = kShop)
{
    ResetContext();
    SqlConnection::setIdleCheckMs(0);
    gPrgID = QStringLiteral("PC-T56");
    TestDealer::dealer().shopName = QStringLiteral("대장모터스");
    gOutIP = QStringLiteral("203.0.113.56");
    TestDealer::dealer().ledgerYear = QStringLiteral("20000101");
    return TestDealer::login({.shop = shop, .gov = gov});
}

// Dealer rows and two employees of both test dealers, for the whole test (removeCars keeps them).
inline void addDealers(RecordWindowFixture &fx)
{
    fx.addDealer(kShop, {{"ShopName", "대장모터스"}, {"Area", "중구"}, {"Tel", "02-560-0001"}});
    fx.addDealer(kOtherShop, {{"ShopName", "이웃자동차"}, {"Area", "남구"}, {"Tel", "053-560-0002"}});
    fx.addEmployee(kShop, 1, QStringLiteral("김대장"));
    fx.addEmployee(kShop, 2, QStringLiteral("이대장"));
}

// Removes the car rows of the test dealers and what the ledger wrote: every row of the dealers but their
// dealer and employee rows (and those of keep), and the inspections numbered for them.
inline void removeCars(RecordWindowFixture &fx, const QStringList &keep = {})
{
    if (!fx.admin)
        return;
    fx.removeWritten(QStringList{QStringLiteral("TBL_JH_ShopInfo"), QStringLiteral("TBL_JH_Employee")} +
                     keep);
    for (const char *table :
         {"TBL_CarCheck_2018", "TBL_CarCheck_Direct_2018", "TBL_CarCheck", "TBL_CarCheck_Direct"})
        TestDb::exec(*fx.admin, QStringLiteral("DELETE FROM CarCheck.%1 WHERE CarCheckNo LIKE 'T56-%'")
                                    .arg(QLatin1String(table)));
}

// One car row of the test dealer in association gov: the state and what else the test sets.
inline void addCar(SqlConnection &admin, const QString &gov, int baseNo, const QString &state,
                   const QVariantHash &more = {})
{
    QVariantHash v{{"GovNo", gov},
                   {"ShopNo", kShop},
                   {"BaseNo", baseNo},
                   {"State", state},
                   {"OldCarNo", QStringLiteral("56가%1").arg(baseNo)},
                   {"ShowDay", "20240101"},
                   {"SaleGbn", "고객"},
                   {"InDate", QDateTime(QDate(2024, 1, 1), QTime(9, 0)).addSecs(baseNo)}};
    for (auto it = more.begin(); it != more.end(); ++it)
        v.insert(it.key(), it.value());
    QStringList names, marks;
    QVariantHash binds;
    for (auto it = v.begin(); it != v.end(); ++it) {
        names << it.key();
        marks << QLatin1Char(':') + it.key();
        binds.insert(it.key(), it.value());
    }
    TestDb::exec(admin,
                 QStringLiteral("INSERT INTO TBL_JH_DemoMaster (%1) VALUES (%2)")
                     .arg(names.join(", "), marks.join(", ")),
                 binds);
}

inline std::unique_ptr<TFrmMain> newMain()
{
    auto main = std::make_unique<TFrmMain>(TestDealer::dealer());
    main->TmLogIn()->stop();
    main->FillEmployeeLists();
    main->resize(1400, 900);
    main->show();
    return main;
}

// The ledger opened from the main menu.
inline TFrmSaleShop *openLedger(TFrmMain *main)
{
    main->RunCommand(QStringLiteral("N8"));
    return qobject_cast<TFrmSaleShop *>(main->FindForm(QStringLiteral("FrmSaleShop")));
}

template<class T> T *control(QWidget *w, const char *name)
{
    return qobject_cast<T *>(Controls::find(w, QLatin1String(name)));
}

// The values of a column (by field name) in every data row.
inline QStringList column(TFrmSaleShop *w, const QString &field)
{
    QStringList values;
    for (int r = 1; r < w->SGMaster()->rowCount(); ++r)
        values << w->CellAt(r, field);
    return values;
}

// Selects the grid row whose field holds value, as a click does; false when none does.
inline bool selectRow(TFrmSaleShop *w, const QString &field, const QString &value)
{
    for (int r = 1; r < w->SGMaster()->rowCount(); ++r) {
        if (w->CellAt(r, field) == value) {
            w->SGMaster()->setRow(r);
            w->SGMasterClick();
            return true;
        }
    }
    return false;
}

} // namespace LedgerFixture
