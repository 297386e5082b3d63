/*
 * Chooses how charts are built: one process-wide factory, set directly or through useModule, makes
 * each chart. When no factory is set, create returns an EmptyCountChart, which ignores every call.
 */
#include "widgets/CountChart.h"

#include "widgets/ModuleFactory.h"

namespace {
CountChart::Factory &factory()
{
    // A function-local static is built on its first call, so setFactory and create can run before
    // any other static of the program is ready.
    static CountChart::Factory f;
    return f;
}

// Stands in for the chart where the module is not there: draws nothing.
class EmptyCountChart : public CountChart
{
public:
    using CountChart::CountChart;
    void setCounts(const QString &, const QList<Count> &) override {}
    void clearCounts() override {}
    void setTitle(const QString &) override {}
    void setForm(Form) override {}
};
} // namespace

CountChart::CountChart(QWidget *parent) : QWidget(parent) {}

void CountChart::setFactory(Factory f)
{
    factory() = std::move(f);
}

void CountChart::useModule(const QString &path)
{
    setFactory(ModuleFactory<CountChart>(
        path, "pelmoraCreateCountChart", "charts",
        [](QWidget *parent) -> CountChart * { return new EmptyCountChart(parent); }));
}

CountChart *CountChart::create(QWidget *parent)
{
    if (factory())
        return factory()(parent);
    return new EmptyCountChart(parent);
}
