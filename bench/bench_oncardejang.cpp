// The listing ledger's search ("조회") over the listings of the 1,000,000 car records of the bench
// data, to a filled grid: the dealer's own listings (target: median under 200 ms), and every dealer's
// with one filter (target: median under 500 ms each).
// Run against a test server with the bench data: PELMORA_CONF=var/bench/pelmora.conf
// build/bench/bench_oncardejang.
#include "BenchCpu.h"
#include "app/UMain.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "platform/AppConfig.h"
#include "platform/Dialogs.h"
#include "records/UOnCarDeJang.h"
#include "records/Windows.h"
#include "support/TestDb.h"
#include "widgets/ComboBox.h"
#include "widgets/Control.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void choose(QWidget *w, const char *name, const QString &text)
{
    auto *box = qobject_cast<QComboBox *>(Controls::find(w, QLatin1String(name)));
    if (!box)
        return;
    if (text.isEmpty()) {
        box->setCurrentIndex(-1);
        return;
    }
    if (box->findText(text) < 0)
        box->addItem(text);
    box->setCurrentIndex(box->findText(text));
}

void tick(QWidget *w, const char *name, bool on)
{
    if (auto *box = qobject_cast<QCheckBox *>(Controls::find(w, QLatin1String(name))))
        box->setChecked(on);
}

// Messages (an empty result's) are printed, not shown.
class PrintedMessages : public MessageHandler
{
public:
    int handle(const MessageRequest &request) override
    {
        std::printf("  message: %s\n", qPrintable(request.text));
        return request.results.isEmpty() ? int(mrOk) : request.results.first();
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir home;
    QString why;
    if (!TestDb::available(&why)) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return 2;
    }
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    auto central = TestDb::admin(QStringLiteral("QUORVEN"));
    // The bench dealer with the most live listings.
    const QString shop =
        TestDb::scalar(*central, QStringLiteral("SELECT ShopNo FROM TBL_Car_DemoMaster"
                                                " WHERE ShopNo LIKE 'B___' AND DemoType <> '팔린매물'"
                                                " GROUP BY ShopNo ORDER BY COUNT(*) DESC LIMIT 1"))
            .toString();
    if (shop.isEmpty()) {
        std::fprintf(stderr, "no bench listings: run bench/gen_carrecords.sh first\n");
        return 2;
    }
    ResetContext();
    gGovID = QStringLiteral("vxshop");
    gGovPass = AppConfig::value(QStringLiteral("test"), QStringLiteral("gov_pass"));
    gGovNo = QStringLiteral("80");
    gShopNo = shop;
    gShopName = QStringLiteral("벤치상사");
    DM = new TDM;
    if (!DM->FDDataConnect() || !DM->FDGovConnect()) {
        std::fprintf(stderr, "cannot connect as dealer %s\n", qPrintable(shop));
        return 2;
    }
    TFrmMain main;
    main.TmLogIn()->stop();
    registerRecordsWindows();
    main.UpdateCommandStates();
    main.show();
    main.FormOpen(QStringLiteral("FrmOnCarDeJang"));
    TFrmOnCarDeJang *w = FrmOnCarDeJang;
    if (!w) {
        std::fprintf(stderr, "the listing ledger did not open\n");
        return 2;
    }
    const int listings =
        TestDb::scalar(*central, QStringLiteral("SELECT COUNT(*) FROM TBL_Car_DemoMaster")).toInt();
    std::printf("listing ledger search among %d listings, ms from the click to the filled grid\n", listings);
    std::printf("%6s %9s %9s %7s  %s\n", "rows", "median", "max", "target", "search");

    struct Run
    {
        const char *name;
        bool own;
        const char *combo;
        const char *text;
        const char *box;
    };
    const Run runs[] = {
        {"own listings", true, nullptr, nullptr, nullptr},
        {"every dealer, 연료 가솔린", false, "CBGas", "가솔린", nullptr},
        {"every dealer, 색상 흰색", false, "CBColor", "흰색", nullptr},
        {"every dealer, 미션 오토", false, "CBAutoGbn", "오토", nullptr},
        {"every dealer, 년식 부터 2020", false, "CBStrYYYY", "2020", nullptr},
        {"every dealer, 년식 까지 2012", false, "CBEndYYYY", "2012", nullptr},
        {"every dealer, 50,000 km이하", false, "CBKm", "50,000 km이하", nullptr},
        {"every dealer, 사진 미등록", false, nullptr, nullptr, "CBPhotoNo"},
        {"every dealer, 임시등록 차량", false, nullptr, nullptr, "CBImsiCar"},
    };
    bool ok = true;
    PrintedMessages messages;
    SetMessageHandler(&messages);
    for (const Run &run : runs) {
        for (const char *name :
             {"CBGas", "CBColor", "CBAutoGbn", "CBStrYYYY", "CBEndYYYY", "CBKm", "CBCity", "CBArea"})
            choose(w, name, QString());
        for (const char *name : {"CBPhotoNo", "CBImsiCar", "CBCheckNo", "CBDemoAmt", "CBOnCar", "CBOnCarIng"})
            tick(w, name, false);
        tick(w, "CBSangsa", run.own);
        if (run.combo)
            choose(w, run.combo, QString::fromUtf8(run.text));
        if (run.box)
            tick(w, run.box, true);
        std::vector<double> ms;
        const BenchCpu::Span span;
        for (int i = 0; i < 12; ++i) {
            QElapsedTimer t;
            t.start();
            w->BtnSeekClick();
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        ms.erase(ms.begin(), ms.begin() + 2); // warm-up
        std::sort(ms.begin(), ms.end());
        const double median = ms[ms.size() / 2];
        const double target = run.own ? 200.0 : 500.0;
        const QString count =
            qobject_cast<QLineEdit *>(Controls::find(w, QStringLiteral("SeekCount")))->text();
        std::printf("%6s %9.1f %9.1f %7.0f  %s\n", qPrintable(count), median, ms.back(), target, run.name);
        std::printf("%6s   %s\n", "", span.text(12).constData());
        ok = ok && median < target;
    }
    SetMessageHandler(nullptr);
    delete DM;
    DM = nullptr;
    return ok ? 0 : 1;
}
