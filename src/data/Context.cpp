#include "data/Context.h"

ContextValues gContext;

void ResetContext()
{
    gContext = ContextValues();
}

ContextSnapshot SaveContext()
{
    return gContext;
}

void RestoreContext(const ContextSnapshot &snapshot)
{
    gContext = snapshot;
}

bool ConNoYNFor(const QString &govNo, const QString &conNoYN)
{
    if (conNoYN.isEmpty() &&
        (govNo == QLatin1String("14") || govNo == QLatin1String("99") || govNo == QLatin1String("80")))
        return true;
    return conNoYN == QLatin1String("Y");
}

void ApplyWonbuYN(ProfileLoad load, const QString &govNo, const QString &wonbuYN)
{
    const bool evaluates =
        govNo == QLatin1String("16") || (load == ProfileLoad::Login && govNo == QLatin1String("12"));
    if (evaluates)
        gWonbuYN = wonbuYN == QLatin1String("Y");
}
