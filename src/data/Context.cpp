/*
 * Keeps the dealer context and session globals, puts them back to their start values, and saves
 * and restores the dealer and session so that a dealer change can be undone. LoadDealerProfile
 * copies one profile row into the dealer's values. It derives the contract-number and WonbuYN
 * flags from the government number it has just read.
 */
#include "data/Context.h"

#include "data/DealerContext.h"
#include "data/SqlQuery.h"

ContextValues gContext;
SessionValues gSession;

namespace {
// Rates and margins are decimal columns: their whole number, 0 when they hold a fraction.
int wholeNumber(const SqlQuery &p, const QString &name)
{
    // Parses the trimmed text. "12.00" gives 12, while "12.5" and an empty or unparsable value
    // give 0.
    bool ok = false;
    const double value = p.str(name).trimmed().toDouble(&ok);
    return ok && value == double(qint64(value)) ? int(value) : 0;
}
} // namespace

void ResetContext()
{
    gContext = ContextValues();
    gSession = SessionValues();
}

ContextSnapshot SaveContext()
{
    // Takes only gContext.dealer and the whole session.
    return {gContext.dealer, gSession};
}

void RestoreContext(const ContextSnapshot &snapshot)
{
    gContext.dealer = snapshot.dealer;
    gSession = snapshot.session;
}

// The snapshot is taken at construction, so restore() returns to that moment however often it is
// called.
ContextRollback::ContextRollback() : m_saved(std::make_unique<ContextSnapshot>(SaveContext())) {}

ContextRollback::~ContextRollback() = default;

void ContextRollback::restore() const
{
    RestoreContext(*m_saved);
}

bool ConNoYNFor(const QString &govNo, const QString &conNoYN)
{
    // An empty column means yes for government numbers 14, 99 and 80; otherwise only "Y" is yes.
    if (conNoYN.isEmpty() &&
        (govNo == QLatin1String("14") || govNo == QLatin1String("99") || govNo == QLatin1String("80")))
        return true;
    return conNoYN == QLatin1String("Y");
}

void ApplyWonbuYN(ProfileLoad load, const QString &govNo, const QString &wonbuYN)
{
    // Number 16 evaluates the column on every load, and 12 only at login; any other case keeps the
    // earlier gWonbuYN.
    const bool evaluates =
        govNo == QLatin1String("16") || (load == ProfileLoad::Login && govNo == QLatin1String("12"));
    if (evaluates)
        gWonbuYN = wonbuYN == QLatin1String("Y");
}

void LoadDealerProfile(const SqlQuery &p, ProfileLoad load)
{
    // gGovNo is set first because ConNoYNFor and ApplyWonbuYN below read it.
    gGovNo = p.str(QStringLiteral("GovNo"));
    gCity = p.str(QStringLiteral("City"));
    gGovSubNo = p.str(QStringLiteral("GovSubNo"));
    gDanjiNo = p.str(QStringLiteral("DanjiNo"));
    gArea = p.str(QStringLiteral("Area"));
    gWorkNo = p.str(QStringLiteral("WorkNo"));
    gTopName = p.str(QStringLiteral("TopName"));
    gTel = p.str(QStringLiteral("Tel"));
    gRegiCommi = p.toInt(QStringLiteral("RegiCommi"));
    gCheckYN = p.str(QStringLiteral("CheckYN"));
    gPhotoCheckYN = p.str(QStringLiteral("PhotoCheckYN"));
    gDcRate = wholeNumber(p, QStringLiteral("DcRate"));
    gLedgerYear = p.str(QStringLiteral("LedgerYear"));
    gShopName = p.str(QStringLiteral("ShopName"));
    gShopGbn = p.str(QStringLiteral("ShopGbn"));
    gCorporateNo = p.str(QStringLiteral("CorporateNo"));
    gShopShortName = p.str(QStringLiteral("ShopShortName"));
    gPermitNo = p.str(QStringLiteral("PermitNo"));
    gConNoYN = ConNoYNFor(gGovNo, p.str(QStringLiteral("ConNoYN")));
    ApplyWonbuYN(load, gGovNo, p.str(QStringLiteral("WonbuYN")));
    // The margins are session values, so a profile load also overwrites the session's print
    // margins.
    gTopMargin = wholeNumber(p, QStringLiteral("TopMarjin"));
    gLeftMargin = wholeNumber(p, QStringLiteral("LeftMarjin"));
}

void SetDealerRates(int dcRate, int regiCommi)
{
    gDcRate = dcRate;
    gRegiCommi = regiCommi;
}

void SetDealerShopNo(const QString &shopNo)
{
    gShopNo = shopNo;
}

void SetDealerGovId(const QString &govId)
{
    gGovID = govId;
}

void SetDealerConNoYN(bool conNoYN)
{
    gConNoYN = conNoYN;
}
