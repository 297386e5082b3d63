#pragma once

// The register-lookup tests' dealer, main window and stand-in services.
#include "app/UMain.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "platform/AppConfig.h"
#include "support/RecordWindowFixture.h"
#include "support/ServiceHarness.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"
#include "widgets/Control.h"

#include <QComboBox>
#include <QJsonObject>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace LookupFixture {

inline const QString kShop = QStringLiteral("T2701");
inline const QString kShopName = QStringLiteral("룩업모터스");
// The test dealer and its neighbour (T2702), whose rows some tests make.
inline const TestDb::Dealers kDealers{.shops = {kShop, QStringLiteral("T2702")}};

// Loads the test configuration; false with the reason when there is no test database.
inline bool prepare(QTemporaryDir &home, QString *why)
{
    if (!TestDb::available(why))
        return false;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    qputenv("PELMORA_FORCE_ONLINE", "1");
    return true;
}

// The context of the test dealer in association gov (the rows live in VXDATA), DM connected.
inline bool connectAs(const QString &gov)
{
    ResetContext();
    SqlConnection::setIdleCheckMs(0);
    gPrgID = QStringLiteral("PC-T27");
    TestDealer::dealer().shopName = kShopName;
    TestDealer::dealer().shopShortName = QStringLiteral("룩업");
    TestDealer::dealer().workNo = QStringLiteral("1012345678");
    TestDealer::dealer().tel = QStringLiteral("02-270-0001");
    gOutIP = QStringLiteral("203.0.113.27");
    return TestDealer::login({.shop = kShop, .gov = gov});
}

// The dealer row and two employees, for the whole test (removeWritten keeps them).
inline void addDealer(RecordWindowFixture &fx)
{
    fx.addDealer(kShop, {{"ShopName", kShopName}, {"PermitNo", "P-2701"}});
    fx.addEmployee(kShop, 1, QStringLiteral("김조회"));
    fx.addEmployee(kShop, 2, QStringLiteral("이조회"));
}

// The test dealer's association, in the context and in its dealer row (the point procedure reads
// the row).
inline void setDealerGovNo(SqlConnection &admin, const QString &gov)
{
    TestDealer::dealer().govNo = gov;
    TestDb::exec(admin, QStringLiteral("UPDATE TBL_JH_ShopInfo SET GovNo = :G WHERE ShopNo = :S"),
                 {{QStringLiteral("G"), gov}, {QStringLiteral("S"), kShop}});
}

// Removes what the windows wrote for the test dealers: every row of theirs but the dealer and employee
// rows.
inline void removeWritten(RecordWindowFixture &fx)
{
    fx.removeWritten({QStringLiteral("TBL_JH_ShopInfo"), QStringLiteral("TBL_JH_Employee")});
}

inline std::unique_ptr<TFrmMain> newMain()
{
    auto main = std::make_unique<TFrmMain>(TestDealer::dealer());
    main->TmLogIn()->stop();
    main->FillEmployeeLists();
    main->resize(1200, 800);
    main->show();
    return main;
}

// The search panel as the user sets it: plate and staff (-1: none).
inline void setPanel(TFrmMain *main, const QString &plate, int staff)
{
    qobject_cast<QLineEdit *>(Controls::find(main, QStringLiteral("OldCarNo")))->setText(plate);
    qobject_cast<QComboBox *>(Controls::find(main, QStringLiteral("EmpName")))->setCurrentIndex(staff);
}

inline void pointServicesAt(const ServiceHarness &services)
{
    services.applyToConfig();
    AppConfig::setValue(QStringLiteral("hosts"), QStringLiteral("relay"), services.baseUrl());
    AppConfig::setValue(QStringLiteral("hosts"), QStringLiteral("recall_folder"), QStringLiteral("recall"));
}

inline QJsonObject cars(const QString &key, const QJsonObject &car)
{
    return {{QStringLiteral("relay"), QJsonObject{{QStringLiteral("cars"), QJsonObject{{key, car}}}}}};
}

} // namespace LookupFixture
