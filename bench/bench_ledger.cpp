// The dealer ledger's search ("조회") of one dealer among the 1,000,000 car records of the bench
// data, to a filled grid with its counters, per state filter. Target: median under 150 ms each.
// Run against a test server of its own: scripts/test-env start --dir var/bench, bench/gen_carrecords.sh
// --dir var/bench, then PELMORA_CONF=var/bench/pelmora.conf build/bench/bench_ledger.
#include "ledger/LedgerFixture.h"
#include "widgets/CheckBox.h"
#include "widgets/RadioGroup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir home;
    QString why;
    if (!LedgerFixture::prepare(home, &why)) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return 2;
    }
    auto admin = TestDb::admin(QStringLiteral("VXDATA"));
    // The dealer with the most sold cars.
    const QString shop =
        TestDb::scalar(*admin,
                       QStringLiteral("SELECT ShopNo FROM TBL_JH_DemoMaster WHERE ShopNo LIKE 'B___' "
                                      "AND State = '매도' GROUP BY ShopNo ORDER BY COUNT(*) DESC LIMIT 1"))
            .toString();
    if (shop.isEmpty()) {
        std::fprintf(stderr, "run bench/gen_carrecords.sh first\n");
        return 2;
    }
    if (!LedgerFixture::connectAs(QStringLiteral("80"), shop)) {
        std::fprintf(stderr, "cannot connect as dealer %s\n", qPrintable(shop));
        return 2;
    }
    registerLedgerWindows();
    auto main = LedgerFixture::newMain();
    TFrmSaleShop *w = LedgerFixture::openLedger(main.get());
    if (!w) {
        std::fprintf(stderr, "the ledger did not open\n");
        return 2;
    }
    const int total =
        TestDb::scalar(*admin, QStringLiteral("SELECT COUNT(*) FROM TBL_JH_DemoMaster")).toInt();
    std::printf("ledger search of dealer %s among %d records, ms from the click to the filled grid\n",
                qPrintable(shop), total);
    std::printf("%-14s %6s %9s %9s\n", "state", "rows", "median", "max");
    struct Run
    {
        const char *name;
        int state;
        bool all;
    };
    const Run runs[] = {{"전체 (50)", 0, false}, {"전체 (CBAll)", 0, true}, {"원부", 1, false},
                        {"제시", 2, false},      {"미이전", 3, false},      {"매도", 4, false},
                        {"반환", 5, false}};
    bool ok = true;
    for (const Run &run : runs) {
        LedgerFixture::control<CheckBox>(w, "CBAll")->setChecked(run.all);
        w->RGSeekGbn()->setItemIndex(run.state);
        std::vector<double> ms;
        for (int i = 0; i < 12; ++i) {
            QElapsedTimer t;
            t.start();
            w->BtnSeekClick();
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        ms.erase(ms.begin(), ms.begin() + 2); // warm-up
        std::sort(ms.begin(), ms.end());
        const double median = ms[ms.size() / 2];
        const QString count = LedgerFixture::control<QLineEdit>(w, "SeekCount")->text();
        std::printf("%-14s %6s %9.1f %9.1f\n", run.name, qPrintable(count), median, ms.back());
        // The target is for the state filters; the unlimited list is reported only.
        if (!run.all)
            ok = ok && median < 150.0;
    }
    return ok ? 0 : 1;
}
