#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

// A chart of counts per label (a month, an employee, a car kind), drawn as a pie, bars or a line. The
// program draws it with the chart module, loaded when the first chart is built; without the module
// (tests that set no factory, a broken installation) an empty pane stands in.
class CountChart : public QWidget
{
    Q_OBJECT

public:
    enum Form
    {
        Pie,
        Bars,
        Line
    };
    struct Count
    {
        QString label;
        int count = 0;
    };

    using Factory = std::function<CountChart *(QWidget *parent)>;
    static void setFactory(Factory factory);
    // Makes create() build the charts of the module at path (libpelmora_charts.so).
    static void useModule(const QString &path);
    static CountChart *create(QWidget *parent);

    explicit CountChart(QWidget *parent = nullptr);
    // Replaces the counts, in their order, and the title.
    virtual void setCounts(const QString &title, const QList<Count> &counts) = 0;
    // No counts and no title.
    virtual void clearCounts() = 0;
    virtual void setTitle(const QString &title) = 0;
    virtual void setForm(Form form) = 0;
};
