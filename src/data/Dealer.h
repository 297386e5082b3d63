#pragma once

#include <QString>

// The logged-in dealer and what the windows read of its profile: set by the login, the dealer
// switch and the profile reads of src/data, read everywhere else through a window's dealer() or a
// parameter.
struct Dealer
{
    QString govNo;  // the association (GovNo)
    QString shopNo; // the dealer (ShopNo)
    QString govId;  // the association's database account (GovID)
    QString govName;
    QString govSubNo;
    QString danjiNo;
    QString city;
    QString area;
    QString shopName;
    QString shopShortName;
    QString shopGbn;
    QString corporateNo;
    QString workNo;
    QString tel;
    QString topName;
    QString permitNo;
    QString checkYN;
    QString photoCheckYN;
    QString ledgerYear;
    int regiCommi = 0;
    int dcRate = 0;
    bool conNoYN = false; // the contract-number feature (ConNoYNFor)
    bool wonbuYN = false; // the register-lookup gate (ApplyWonbuYN)
};

// A window's view of the logged-in dealer: the one the data module owns (TDM::dealer()), which the
// main window hands to each window it makes, so that an open window follows the dealer switch and a
// profile read. The child-window base and the windows of their own derive from it.
class DealerView
{
public:
    const Dealer &dealer() const { return *m_dealer; }

protected:
    explicit DealerView(const Dealer &dealer) : m_dealer(&dealer) {}

private:
    const Dealer *m_dealer;
};
