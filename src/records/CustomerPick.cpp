/*
 * Runs the customer pick list and copies the chosen grid row into one party's controls.
 * RunCustomerPick is the usual entry: it checks the own-dealer lock, calls PickCustomer, then
 * ApplyCustomerPick and writes a usage-log row. PickCustomer reads each field by looking up its
 * grid column by name. IsBusinessNumber and SetJuminKind switch the number edit between two masks,
 * and RunAddressSearch fills the same party's address controls from SearchAddress.
 */
#include "records/CustomerPick.h"

#include "data/Dealer.h"
#include "data/UsageLog.h"
#include "lib/USeek.h"
#include "platform/Dialogs.h"
#include "records/RecordRoutines.h"
#include "widgets/Edit.h"
#include "widgets/MaskEdit.h"
#include "widgets/StringGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

PickResult PickCustomer(QWidget *parent, const Dealer &dealer, const QString &seekName, CustomerPick *picked)
{
    TFrmSeek seek(dealer, parent);
    seek.setWindowTitle(QStringLiteral("고객조회"));
    seek.SeekName()->setText(seekName);
    // Only NotFound and Picked are told apart; any other result of exec counts as Cancelled.
    const int result = seek.exec();
    if (result == TFrmSeek::NotFound)
        return PickResult::NotFound;
    if (result != TFrmSeek::Picked)
        return PickResult::Cancelled;
    StringGrid *grid = seek.SGGrid();
    const int row = grid->row();
    // A field whose column lookup gives 0 or less reads as empty text and no cell is read.
    const auto cell = [&](const char *field) {
        const int col = seek.getSeekCol(QString::fromLatin1(field));
        return col > 0 ? grid->cells(col, row) : QString();
    };
    // picked may be null; the pick is still reported as Picked.
    if (picked) {
        picked->customNo = cell("CustomNo");
        picked->customName = cell("CustomName");
        picked->customGbn = cell("CustomGbn");
        picked->juminNo = cell("JuminNo");
        picked->zip = cell("Zip");
        picked->zipAddr = cell("ZipAddr");
        picked->addr = cell("Addr");
        picked->tel = cell("Tel");
        picked->lawCode = cell("LawCode");
    }
    return PickResult::Picked;
}

bool IsBusinessNumber(const QString &juminNo)
{
    const QString number = juminNo.trimmed();
    // A 12-character number shaped ###-##-##### qualifies, while a 14-character ######-#######
    // number fails on length; the size check of at least 4 keeps at(3) in range.
    return number.size() <= 12 && number.size() >= 4 && number.at(3) == QLatin1Char('-');
}

void SetJuminKind(QLabel *label, QCheckBox *box, MaskEdit *jumin, bool businessNumber,
                  const QString &customGbn)
{
    if (label) {
        if (businessNumber)
            label->setText(QStringLiteral("사업번호"));
        else
            label->setText(customGbn == QStringLiteral("법인") ? QStringLiteral("법인번호")
                                                               : QStringLiteral("주민번호"));
    }
    if (box)
        box->setChecked(businessNumber);
    if (jumin)
        jumin->setEditMask(businessNumber ? QStringLiteral("###-##-#####;1;_")
                                          : QStringLiteral("######-#######;1;_"));
}

bool IsOwnDealerCustomer(const QString &customerNo)
{
    return customerNo.trimmed() == QLatin1String("-1");
}

void ApplyCustomerPick(const CustomerParty &party, const CustomerPick &picked)
{
    party.customerNo->setText(picked.customNo);
    party.name->setText(picked.customName);
    // findText gives -1 for a kind the combo lacks, which leaves the combo with no item.
    party.gbn->setCurrentIndex(party.gbn->findText(picked.customGbn));
    party.lawCode->setText(picked.lawCode);
    const QString jumin = picked.juminNo.trimmed();
    // The label follows the combo's text after the line above, so a kind the combo lacks shows
    // "주민번호".
    SetJuminKind(party.juminLabel, party.box, party.jumin, IsBusinessNumber(jumin), party.gbn->currentText());
    party.jumin->setText(jumin);
    party.zip->setText(picked.zip);
    party.zipAddr->setText(picked.zipAddr);
    // The road address was just filled in by code, so its modified flag is cleared after setText.
    party.zipAddr->setModified(false);
    party.addr->setText(picked.addr);
    party.tel->setText(picked.tel);
    if (party.next)
        party.next->setFocus();
}

bool RunCustomerPick(QWidget *parent, const CustomerParty &party, const CustomerPickRules &rules,
                     const Dealer &dealer)
{
    // A locked own-dealer party returns before the dialog opens.
    if (rules.ownDealerLocked && IsOwnDealerCustomer(party.customerNo->text()))
        return false;
    CustomerPick picked;
    const PickResult result = PickCustomer(parent, dealer, party.name->text(), &picked);
    if (result != PickResult::Picked) {
        if (result == PickResult::NotFound)
            StyledShowMessage(rules.notFoundMessage);
        // A cancelled pick clears the customer number too, the same as a failed lookup.
        party.customerNo->clear();
        party.jumin->setFocus();
        party.jumin->setCursorPosition(0);
        return false;
    }
    ApplyCustomerPick(party, picked);
    // The usage log gets a row only for a completed pick.
    WriteUsageLog(dealer.shopNo, rules.screenName, QStringLiteral("고객조회"));
    return true;
}

bool RunAddressSearch(QWidget *parent, const CustomerParty &party, bool *failed)
{
    AddressPick picked;
    if (!SearchAddress(parent, party.zipAddr->text(), &picked, failed)) {
        // The search text stays in the road address, but its modified flag is still cleared.
        party.zipAddr->setModified(false);
        party.zipAddr->setFocus();
        return false;
    }
    party.zipAddr->setText(picked.zipAddr);
    party.zipAddr->setModified(false);
    party.zip->setText(picked.zip);
    party.lawCode->setText(picked.lawCode);
    party.addr->setText(picked.addr.trimmed());
    party.addr->setFocus();
    return true;
}
