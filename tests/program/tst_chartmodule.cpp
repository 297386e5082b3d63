// Linked as the program is (pelmora_link_program), without the test support: the chart module is loaded
// as the program loads it, every symbol bound at once, and draws counts; a module that cannot be
// loaded leaves an empty pane, not a crash.
#include "widgets/CountChart.h"

#include <QApplication>
#include <QImage>
#include <QTest>

class TestChartModule : public QObject
{
    Q_OBJECT

private slots:
    void moduleDrawsCounts();
    void missingModuleLeavesAnEmptyPane();
};

namespace {
// How many colours a grab of the chart shows: a drawn chart has many, an empty pane one.
int coloursOf(QWidget *w)
{
    const QImage image = w->grab().toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}
} // namespace

void TestChartModule::moduleDrawsCounts()
{
    CountChart::useModule(QStringLiteral(PELMORA_CHARTS_MODULE));
    std::unique_ptr<CountChart> chart(CountChart::create(nullptr));
    QCOMPARE(chart->metaObject()->className(), "CountChartView");
    chart->resize(600, 400);
    chart->setCounts(QStringLiteral("2026-03월별 현황"),
                     {{QStringLiteral("202602"), 4}, {QStringLiteral("202603"), 7}});
    chart->setForm(CountChart::Bars);
    chart->show();
    QVERIFY(QTest::qWaitForWindowExposed(chart.get()));
    QVERIFY(coloursOf(chart.get()) > 10);
}

void TestChartModule::missingModuleLeavesAnEmptyPane()
{
    CountChart::useModule(QStringLiteral("/nonexistent/libpelmora_charts.so"));
    std::unique_ptr<CountChart> chart(CountChart::create(nullptr));
    QVERIFY(chart);
    QVERIFY(qstrcmp(chart->metaObject()->className(), "CountChartView") != 0);
    chart->setCounts(QStringLiteral("제목"), {{QStringLiteral("a"), 1}});
    chart->setForm(CountChart::Pie);
    chart->clearCounts();
}

QTEST_MAIN(TestChartModule)
#include "tst_chartmodule.moc"
