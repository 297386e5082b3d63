// The listing ledger's search ("조회") over the listings of the 1,000,000 car records of the bench
// data, to a filled grid: the dealer's own listings (target: median under 200 ms), and every dealer's
// with one filter of a common or a rare value (target: median under 500 ms each); exits 1 when one
// is missed.
// Run against a test server with the bench data: PELMORA_CONF=var/bench/pelmora.conf
// build/bench/bench_oncardejang.
#include "BenchCpu.h"
#include "BenchMain.h"
#include "app/UMain.h"
#include "data/Context.h"
#include "data/UDM.h"
#include "platform/AppConfig.h"
#include "platform/Dialogs.h"
#include "records/UOnCarDeJang.h"
#include "records/Windows.h"
#include "support/TestDb.h"
#include "support/TestDealer.h"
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
#include <iterator>
#include <vector>

namespace {

void choose(QWidget *w, const char *name, const QString &text)
{
    // Returns without doing anything when no control has that name or the control is not a combo
    // box. Otherwise an empty text clears the selection (index -1), so the search runs with no
    // value for that filter.
    auto *box = qobject_cast<QComboBox *>(Controls::find(w, QLatin1String(name)));
    if (!box)
        return;
    if (text.isEmpty()) {
        box->setCurrentIndex(-1);
        return;
    }
    // A value that the form did not load into the list is added before it is selected, so the
    // run's filter value is always set. findText is called again because the index of the new item
    // is not known here.
    if (box->findText(text) < 0)
        box->addItem(text);
    box->setCurrentIndex(box->findText(text));
}

// Sets the named check box on or off. Any name that finds no QCheckBox is ignored, so the reset
// lists below can name every box without a check.
void tick(QWidget *w, const char *name, bool on)
{
    if (auto *box = qobject_cast<QCheckBox *>(Controls::find(w, QLatin1String(name))))
        box->setChecked(on);
}

// Messages (an empty result's) are printed, not shown.
class PrintedMessages : public MessageHandler
{
public:
    // The message is printed instead of shown, so a search with an empty result does not wait for
    // a click during the timing. The answer is the first result the request offers, or mrOk when
    // it offers none.
    int handle(const MessageRequest &request) override
    {
        std::printf("  message: %s\n", qPrintable(request.text));
        return request.results.isEmpty() ? int(mrOk) : request.results.first();
    }
};

} // namespace

// Returns 2 when the setup fails: no test server, no bench listings, no dealer connection, or the
// form did not open. Otherwise it returns 0 or 1 by the targets, so a caller can tell a missed
// target from a broken setup.
static int run(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir home;
    QString why;
    if (!TestDb::available(&why)) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return 2;
    }
    // User settings read or written under XDG_CONFIG_HOME go to the temporary directory, which is
    // removed when home goes out of scope.
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    auto central = TestDb::admin(QStringLiteral("QUORVEN"));
    // The bench dealer with the most live listings.
    const QString shop =
        TestDb::scalar(*central, QStringLiteral("SELECT ShopNo FROM TBL_Car_DemoMaster"
                                                " WHERE ShopNo LIKE 'B___' AND DemoType <> '팔린매물'"
                                                " GROUP BY ShopNo ORDER BY COUNT(*) DESC LIMIT 1"))
            .toString();
    // The query gives no row when the bench data is missing, and that comes back as an empty
    // string.
    if (shop.isEmpty()) {
        std::fprintf(stderr, "no bench listings: run bench/gen_carrecords.sh first\n");
        return 2;
    }
    // The context is reset before the test dealer's fields are set. The shop number is the one
    // found above, so "own listings" measures the dealer with the most live listings.
    ResetContext();
    TestDealer::dealer().govId = QStringLiteral("vxshop");
    gGovPass = AppConfig::value(QStringLiteral("test"), QStringLiteral("gov_pass"));
    TestDealer::dealer().govNo = QStringLiteral("80");
    TestDealer::dealer().shopNo = shop;
    TestDealer::dealer().shopName = QStringLiteral("벤치상사");
    DM = new TDM;
    // Both the data connection and the gov connection must open before the form can search.
    if (!DM->FDDataConnect() || !DM->FDGovConnect()) {
        std::fprintf(stderr, "cannot connect as dealer %s\n", qPrintable(shop));
        return 2;
    }
    TFrmMain main(TestDealer::dealer());
    main.TmLogIn()->stop();
    registerRecordsWindows();
    main.UpdateCommandStates();
    main.show();
    main.FormOpen(QStringLiteral("FrmOnCarDeJang"));
    // FormOpen is asked for the form by name, and the result is read from the global form pointer;
    // null means it did not open.
    TFrmOnCarDeJang *w = FrmOnCarDeJang;
    if (!w) {
        std::fprintf(stderr, "the listing ledger did not open\n");
        return 2;
    }
    // Counts every listing of every dealer, sold ones included; the number is only printed as
    // context.
    const int listings =
        TestDb::scalar(*central, QStringLiteral("SELECT COUNT(*) FROM TBL_Car_DemoMaster")).toInt();
    std::printf("listing ledger search among %d listings, ms from the click to the filled grid\n", listings);
    std::printf("%6s %9s %9s %7s  %s\n", "rows", "median", "max", "target", "search");

    // own decides CBSangsa. combo with text selects one combo filter, and box ticks one check-box
    // filter. A null member means that kind of filter is not used.
    struct Run
    {
        const char *name;
        bool own;
        const char *combo;
        const char *text;
        const char *box;
    };
    // Each filter with a common value and with a rare one that only old listings have (the bench
    // data's rare values, bench/gen_carrecords.sh).
    const Run runs[] = {
        {"own listings", true, nullptr, nullptr, nullptr},
        {"every dealer, no filter", false, nullptr, nullptr, nullptr},
        {"every dealer, 연료 가솔린", false, "CBGas", "가솔린", nullptr},
        {"every dealer, 연료 LPG (rare)", false, "CBGas", "LPG", nullptr},
        {"every dealer, 색상 흰색", false, "CBColor", "흰색", nullptr},
        {"every dealer, 색상 빨강 (rare)", false, "CBColor", "빨강", nullptr},
        {"every dealer, 미션 오토", false, "CBAutoGbn", "오토", nullptr},
        {"every dealer, 미션 수동 (rare)", false, "CBAutoGbn", "수동", nullptr},
        {"every dealer, 년식 부터 2020", false, "CBStrYYYY", "2020", nullptr},
        {"every dealer, 년식 까지 2012", false, "CBEndYYYY", "2012", nullptr},
        {"every dealer, 년식 까지 2006 (rare)", false, "CBEndYYYY", "2006", nullptr},
        {"every dealer, 200,000 km이하", false, "CBKm", "200,000 km이하", nullptr},
        {"every dealer, 80,000 km이하", false, "CBKm", "80,000 km이하", nullptr},
        {"every dealer, 5,000 km이하 (rare)", false, "CBKm", "5,000 km이하", nullptr},
        {"every dealer, 지역 대구", false, "CBCity", "대구", nullptr},
        {"every dealer, 지역 경북 (rare)", false, "CBCity", "경북", nullptr},
        {"every dealer, 사진 미등록 (rare)", false, nullptr, nullptr, "CBPhotoNo"},
        {"every dealer, 점검번호 미등록 (rare)", false, nullptr, nullptr, "CBCheckNo"},
        {"every dealer, 가격 미등록 (rare)", false, nullptr, nullptr, "CBDemoAmt"},
        {"every dealer, 임시등록 차량", false, nullptr, nullptr, "CBImsiCar"},
    };
    // The first two rounds are run but not recorded, so each search gets ten timings. The median
    // is element 5 of the ten once they are sorted, the upper of the two middle ones.
    constexpr int kRounds = 12, kWarmup = 2;
    constexpr std::size_t kRuns = std::size(runs);
    std::vector<std::vector<double>> ms(kRuns);
    std::vector<QString> counts(kRuns);
    std::vector<double> cpuOwn(kRuns), cpuServer(kRuns);
    PrintedMessages messages;
    SetMessageHandler(&messages);
    // Rounds of every search in turn: a busy moment of the machine falls on all of them alike.
    for (int round = 0; round < kRounds; ++round) {
        // Every filter is cleared before each search, so one run's filter cannot carry over into
        // the next. CBArea, CBOnCar and CBOnCarIng are only ever cleared here.
        for (std::size_t i = 0; i < kRuns; ++i) {
            const Run &run = runs[i];
            for (const char *name :
                 {"CBGas", "CBColor", "CBAutoGbn", "CBStrYYYY", "CBEndYYYY", "CBKm", "CBCity", "CBArea"})
                choose(w, name, QString());
            for (const char *name :
                 {"CBPhotoNo", "CBImsiCar", "CBCheckNo", "CBDemoAmt", "CBOnCar", "CBOnCarIng"})
                tick(w, name, false);
            tick(w, "CBSangsa", run.own);
            if (run.combo)
                choose(w, run.combo, QString::fromUtf8(run.text));
            if (run.box)
                tick(w, run.box, true);
            // The CPU span and the wall timer both start just before the click, so their figures
            // cover the same search.
            const BenchCpu::Span span;
            QElapsedTimer t;
            t.start();
            w->BtnSeekClick();
            const double took = double(t.nsecsElapsed()) / 1e6;
            // Warm-up rounds still search, but their time, CPU and row count are all dropped.
            if (round < kWarmup)
                continue;
            ms[i].push_back(took);
            cpuOwn[i] += span.ownMs();
            cpuServer[i] += span.serverMs();
            // Holds the count field's text from the last recorded round; it is printed as the rows
            // column.
            counts[i] = qobject_cast<QLineEdit *>(Controls::find(w, QStringLiteral("SeekCount")))->text();
        }
    }
    bool ok = true;
    for (std::size_t i = 0; i < kRuns; ++i) {
        std::sort(ms[i].begin(), ms[i].end());
        const double median = ms[i][ms[i].size() / 2];
        // The limit is 200 ms for the dealer's own listings and 500 ms for each search over every
        // dealer.
        const double target = runs[i].own ? 200.0 : 500.0;
        // n is the number of recorded rounds (10). It turns the summed CPU times into an average
        // per search.
        const int n = kRounds - kWarmup;
        std::printf("%6s %9.1f %9.1f %7.0f  %s\n", qPrintable(counts[i]), median, ms[i].back(), target,
                    runs[i].name);
        std::printf("%6s   CPU %.1f ms here + %.1f ms server per search\n", "", cpuOwn[i] / n,
                    cpuServer[i] / n);
        // One missed median makes the result 1, but the loop goes on so that every search is still
        // printed.
        ok = ok && median < target;
    }
    SetMessageHandler(nullptr);
    delete DM;
    DM = nullptr;
    return ok ? 0 : 1;
}

int main(int argc, char **argv)
{
    return BenchMain::guarded([&] { return run(argc, argv); });
}
