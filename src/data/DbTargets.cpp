#include "data/DbTargets.h"

#include <QHash>

QString AssociationDatabase(const QString &govId)
{
    static const QHash<QString, QString> table = {
        {QStringLiteral("bsshop"), QStringLiteral("BSDATA")},
        {QStringLiteral("csshop"), QStringLiteral("CSDATA")},
        {QStringLiteral("dgshop"), QStringLiteral("DGDATA")},
        {QStringLiteral("djshop"), QStringLiteral("DJDATA")},
        {QStringLiteral("gjshop"), QStringLiteral("GJDATA")},
        {QStringLiteral("jsshop"), QStringLiteral("JSDATA")},
        {QStringLiteral("knshop"), QStringLiteral("KNDATA")},
        {QStringLiteral("ksshop"), QStringLiteral("KSDATA")},
        {QStringLiteral("vxshop"), QStringLiteral("VXDATA")},
        {QStringLiteral("sagshop"), QStringLiteral("SAGDATA")},
        {QStringLiteral("usshop"), QStringLiteral("USDATA")},
    };
    return table.value(govId);
}
