#include "widgets/CountChart.h"

#include <QLibrary>

namespace {
CountChart::Factory &factory()
{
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
    using Create = CountChart *(*)(QWidget *);
    setFactory([path, create = Create(nullptr), tried = false](QWidget *parent) mutable -> CountChart * {
        if (!tried) {
            tried = true;
            QLibrary module(path);
            // Every symbol is bound at load: one the program lacks fails here, with the empty pane,
            // instead of ending the program at the first call that needs it.
            module.setLoadHints(QLibrary::ResolveAllSymbolsHint);
            create = reinterpret_cast<Create>(module.resolve("pelmoraCreateCountChart"));
            if (!create)
                qWarning("charts not available: %s", qPrintable(module.errorString()));
        }
        if (create)
            return create(parent);
        return new EmptyCountChart(parent);
    });
}

CountChart *CountChart::create(QWidget *parent)
{
    if (factory())
        return factory()(parent);
    return new EmptyCountChart(parent);
}
