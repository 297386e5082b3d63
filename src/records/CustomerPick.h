#pragma once

#include <QString>

struct Dealer;
class MaskEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

// The customer pick of the car record windows: the pick list "고객조회" fills one party (owner,
// buyer or previous owner) of a window.

// One customer row as the pick list "고객조회" hands it back (the number deciphered).
struct CustomerPick
{
    QString customNo;
    QString customName;
    QString customGbn;
    QString juminNo;
    QString zip;
    QString zipAddr;
    QString addr;
    QString tel;
    QString lawCode;
};

enum class PickResult
{
    Picked,
    NotFound, // the lookup found nothing
    Cancelled
};

// Opens the pick list "고객조회" for seekName (the current dealer's customers). Database errors pass
// through.
PickResult PickCustomer(QWidget *parent, const Dealer &dealer, const QString &seekName, CustomerPick *picked);

// True when a stored number is a business number: trimmed, at most 12 characters, "-" as its 4th.
bool IsBusinessNumber(const QString &juminNo);

// Sets the number input of an owner or buyer: a business number ("사업번호", box ticked, mask
// "###-##-#####;1;_") or a personal or corporate number ("주민번호" / "법인번호" by customGbn, box
// unticked, mask "######-#######;1;_"). label and box may be null.
void SetJuminKind(QLabel *label, QCheckBox *box, MaskEdit *jumin, bool businessNumber,
                  const QString &customGbn);

// The controls of one party that a pick fills. juminLabel, box and next may be null.
struct CustomerParty
{
    QComboBox *gbn = nullptr;
    QLineEdit *name = nullptr;
    QLabel *juminLabel = nullptr;
    QCheckBox *box = nullptr;
    MaskEdit *jumin = nullptr;
    QLineEdit *customerNo = nullptr;
    QLineEdit *tel = nullptr;
    QLineEdit *zip = nullptr;
    QLineEdit *zipAddr = nullptr;
    QLineEdit *addr = nullptr;
    QLineEdit *lawCode = nullptr;
    QWidget *next = nullptr; // the focus after a pick; null: the caller moves it
};

// How a window runs the pick.
struct CustomerPickRules
{
    QString screenName;           // the usage log's screen
    QString notFoundMessage;      // shown when the pick list found nothing
    bool ownDealerLocked = false; // nothing happens while the party is the dealership itself ("-1")
};

// True for the customer number of the dealership itself, "-1" (trimmed).
bool IsOwnDealerCustomer(const QString &customerNo);

// Fills party from a picked row: number, name, the kind item equal to customGbn (no item when the
// combo has none), legal-dong code, the number form by the trimmed number, the trimmed number, zip,
// road address (marked unchanged), detail and telephone; then the focus to party.next.
void ApplyCustomerPick(const CustomerParty &party, const CustomerPick &picked);

// The pick for party with seek name = its name. Picked: ApplyCustomerPick and a usage-log row of
// dealer (rules.screenName, "고객조회"); true. Not picked: rules.notFoundMessage when nothing was found, the
// customer number cleared (the save registers a new customer), the focus to the start of the number
// edit; false. With rules.ownDealerLocked nothing happens for the dealership itself; false. Database
// errors pass through.
bool RunCustomerPick(QWidget *parent, const CustomerParty &party, const CustomerPickRules &rules,
                     const Dealer &dealer);

// The address search for party with its road address as the search text. Picked: road address
// (marked unchanged), zip, legal-dong code and the trimmed detail, the focus to the detail; true.
// Otherwise the road address is marked unchanged and keeps the focus; false, and *failed (when given)
// says whether the search had failed.
bool RunAddressSearch(QWidget *parent, const CustomerParty &party, bool *failed = nullptr);
