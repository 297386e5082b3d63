#pragma once

#include "widgets/CountChart.h"

class QBarCategoryAxis;
class QBarSeries;
class QBarSet;
class QCategoryAxis;
class QChart;
class QLineSeries;
class QPieSeries;

// The count chart drawn with Qt Charts: one pie, one bar and one line series over the same counts, of
// which the form shows one.
class CountChartView : public CountChart
{
    Q_OBJECT

public:
    explicit CountChartView(QWidget *parent = nullptr);

    void setCounts(const QString &title, const QList<Count> &counts) override;
    void clearCounts() override;
    void setTitle(const QString &title) override;
    void setForm(Form form) override;

    QChart *chart() const { return m_chart; }
    QPieSeries *pie() const { return m_pie; }
    QBarSeries *bars() const { return m_bars; }
    QBarSet *barSet() const { return m_barSet; }
    QLineSeries *line() const { return m_line; }
    QCategoryAxis *countAxis() const { return m_axisY; }

private:
    // The step between the count axis' labels: the least of 1, 2, 5, 10, 20, 50, ... whose labels 0,
    // step, ... up to the largest count each get labelRoom of an axis height tall (the chart draws a
    // label it cannot give that room as "...").
    static int countStep(int largest, qreal height, qreal labelRoom);
    void setCountAxis(int largest);
    // The height a label of the count axis takes, its padding included.
    qreal countLabelRoom() const;

    QChart *m_chart;
    QPieSeries *m_pie;
    QBarSeries *m_bars;
    QBarSet *m_barSet;
    QLineSeries *m_line;
    QBarCategoryAxis *m_axisX;
    QCategoryAxis *m_axisY;
    int m_largest = 0;
    int m_step = 0;
};
