/*
 * Loads the newly picked dealer's profile into the shared context; when V_Shop has no row for that
 * dealer, it puts back the context saved when the switch began.
 */
#include "data/DealerSwitch.h"

#include "data/DealerContext.h"
#include "data/SqlQuery.h"

DealerSwitch::DealerSwitch() = default;

bool DealerSwitch::Load(SqlQuery &q)
{
    q.reset();
    q.addSql(QStringLiteral("SELECT V.*,"));
    q.addSql(QStringLiteral(
        "  TIMESTAMPDIFF(MONTH, CURDATE(), STR_TO_DATE(V.WarrantyEndDay, '%Y%m%d')) AS AlramMonth,"));
    q.addSql(QStringLiteral(
        "  TIMESTAMPDIFF(DAY, CURDATE(), STR_TO_DATE(V.WarrantyEndDay, '%Y%m%d')) AS AlramDay"));
    q.addSql(QStringLiteral("FROM V_Shop V WHERE V.ShopNo = :ShopNo"));
    q.bind(QStringLiteral("ShopNo"), gShopNo);
    q.open();
    // An empty result means V_Shop has no row for gShopNo, so the context is restored before false
    // is returned.
    if (q.isEmpty()) {
        Undo();
        return false;
    }
    LoadDealerProfile(q, ProfileLoad::DealerSwitch);
    return true;
}

void DealerSwitch::Undo() const
{
    m_before.restore();
}
