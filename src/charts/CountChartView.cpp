#include "charts/CountChartView.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsTextItem>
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
    // The labels that fit change with the plot area's height (the window's size, the screen's scale).
    connect(m_chart, &QChart::plotAreaChanged, this, [this] { setCountAxis(m_largest); });
}

int CountChartView::countStep(int largest, qreal height, qreal labelRoom)
{
    for (int step = 1;; step *= 10) {
        for (const int s : {step, 2 * step, 5 * step}) {
            const int top = (largest + s - 1) / s * s;
            // The chart gives each label an equal share of the axis, one share more than labels.
            const int labels = top / s + 1;
            if (s >= largest || (labels + 1) * labelRoom <= height)
                return s;
        }
    }
}

qreal CountChartView::countLabelRoom() const
{
    // As the chart measures a label: a text item of the axis' font, with its document's margin, and
    // the axis' padding (4) above and below it.
    QGraphicsTextItem probe;
    probe.setFont(m_axisY->labelsFont());
    probe.setPlainText(QStringLiteral("0"));
    return probe.boundingRect().height() + 2 * 4 + 1;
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
    // The labels "0", step, ... up to the largest count (the axis reaching the last), each at its value;
    // without counts "0" alone. The step keeps every label whole on the plot area's height.
    const qreal height = m_chart->plotArea().height();
    const int step = height > 0 ? countStep(largest, height, countLabelRoom()) : 1;
    if (largest == m_largest && step == m_step && !m_axisY->categoriesLabels().isEmpty())
        return;
    m_largest = largest;
    m_step = step;
    for (const QString &label : m_axisY->categoriesLabels())
        m_axisY->remove(label);
    const int top = (largest + step - 1) / step * step;
    for (int n = 0; n <= top; n += step)
        m_axisY->append(QString::number(n), n);
    m_axisY->setStartValue(0);
    m_axisY->setRange(0, std::max(top, 1));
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
