// The entry of the chart module: the program loads the module (and with it Qt Charts) only when it
// first builds a chart.
#include "charts/CountChartView.h"

extern "C" Q_DECL_EXPORT CountChart *pelmoraCreateCountChart(QWidget *parent)
{
    return new CountChartView(parent);
}
