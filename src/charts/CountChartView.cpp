#include "charts/CountChartView.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QVBoxLayout>
#include <algorithm>

CountChartView::CountChartView(QWidget *parent) : CountChart(parent)
{
    auto *view = new QChartView(this);
    view->setObjectName(QStringLiteral("CountChartView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);

    m_chart = view->chart();
    m_chart->setObjectName(QStringLiteral("Chart"));
    m_pie = new QPieSeries;
    m_bars = new QBarSeries;
    m_barSet = new QBarSet(QString());
    m_bars->append(m_barSet);
    m_line = new QLineSeries;
    m_bars->setLabelsVisible(true);
    m_line->setPointLabelsVisible(true);
    m_line->setPointLabelsFormat(QStringLiteral("@yPoint"));
    m_chart->addSeries(m_pie);
    m_chart->addSeries(m_bars);
    m_chart->addSeries(m_line);
    m_axisX = new QBarCategoryAxis;
    m_axisY = new QCategoryAxis;
    m_axisY->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    setCountAxis(0);
    m_chart->addAxis(m_axisX, Qt::AlignBottom);
    m_chart->addAxis(m_axisY, Qt::AlignLeft);
    m_bars->attachAxis(m_axisX);
    m_bars->attachAxis(m_axisY);
    m_line->attachAxis(m_axisX);
    m_line->attachAxis(m_axisY);
    m_chart->legend()->setVisible(false);
}

void CountChartView::setCounts(const QString &title, const QList<Count> &counts)
{
    m_pie->clear();
    m_barSet->remove(0, m_barSet->count());
    m_line->clear();
    m_axisX->clear();
    m_chart->setTitle(title);
    int largest = 0;
    QStringList labels;
    for (qsizetype i = 0; i < counts.size(); ++i) {
        const Count &c = counts.at(i);
        // A slice's mark shows its label and value; the series' setting reaches only slices it has.
        m_pie->append(c.label + QStringLiteral(" ") + QString::number(c.count), c.count)
            ->setLabelVisible(true);
        m_barSet->append(c.count);
        m_line->append(qreal(i), c.count);
        labels << (c.label.isEmpty() ? QStringLiteral(" ") : c.label);
        largest = std::max(largest, c.count);
    }
    m_axisX->append(labels);
    setCountAxis(largest);
}

void CountChartView::setCountAxis(int largest)
{
    // The labels "0", "1", ... up to the largest count, each at its value; without counts "0" alone.
    for (const QString &label : m_axisY->categoriesLabels())
        m_axisY->remove(label);
    for (int n = 0; n <= largest; ++n)
        m_axisY->append(QString::number(n), n);
    m_axisY->setStartValue(0);
    m_axisY->setRange(0, std::max(largest, 1));
}

void CountChartView::clearCounts()
{
    m_pie->clear();
    m_barSet->remove(0, m_barSet->count());
    m_line->clear();
    m_axisX->clear();
    setCountAxis(0);
    m_chart->setTitle(QString());
}

void CountChartView::setTitle(const QString &title)
{
    m_chart->setTitle(title);
}

void CountChartView::setForm(Form form)
{
    m_pie->setVisible(form == Pie);
    m_bars->setVisible(form == Bars);
    m_line->setVisible(form == Line);
    m_axisX->setVisible(form != Pie);
    m_axisY->setVisible(form != Pie);
    // The legend names the pie's slices; the bar and the line have one unnamed series.
    m_chart->legend()->setVisible(form == Pie);
}
