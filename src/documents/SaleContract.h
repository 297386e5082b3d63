#pragma once

#include "documents/DocumentRecord.h"

#include <QString>
#include <QStringList>

struct Dealer;
class Report;

// The sale contract "매매계약서": whether a car may have one, which report prints it and how each of
// them is filled. The dealer (its association, number, contract-number feature, ...) decides most of it.

// What the printing window holds for a contract print.
struct ContractInputs
{
    // "YYYYMMDD" of the day the window was created.
    QString today;
    bool yangdo = false;    // CBYangdo
    bool yangdoTxt = false; // CBYangdoTxt ("내용만", "2018신양식" or "구양식")
    // The SaleAmt edit: its text as shown and its value without separators.
    QString typedText;
    QString typedValue;
    // CBRegiTaxYN shown and ticked: the typed amount holds no VAT.
    bool noVat = false;
};

extern const QString kContractMessageA;
extern const QString kContractMessageB;
extern const QString kContractMessageC;

// The message that refuses the contract for this record (buyer kind, contract number); empty when
// it may print.
QString ContractRefusal(const DocumentRecord &record, const Dealer &dealer);
// Associations whose contract is printed onto their own pre-printed paper.
bool ContractOnOverlay(const Dealer &dealer);
// Whether the current contract forms are used rather than the older ones.
bool ContractForm2018(const QString &today, const Dealer &dealer);
// The contract report for the ticked boxes; empty when nothing is printed.
QString ContractReportName(const ContractInputs &in, const Dealer &dealer);
bool IsContractOverlay(const QString &reportName);

enum class ContractBranch
{
    Copies,     // the standard form once per ticked copy box
    Overlay,    // the association's overlay once
    SingleCopy, // the standard form once, as filled
};
ContractBranch ContractOutputBranch(const Dealer &dealer);

// The overlays' fill from the record.
void FillContractOverlay(Report &report, const DocumentRecord &record, const ContractInputs &in,
                         const Dealer &dealer);
// The standard forms' fill from the record.
void FillContractForm(Report &report, const DocumentRecord &record, const ContractInputs &in,
                      const Dealer &dealer);
// What the copies of the standard forms share: colours, association name, dealer block.
void PrepareContractCopies(Report &report, const DocumentRecord &record, const Dealer &dealer);
// The dealer's page offsets on an overlay.
void ApplyContractOffsets(Report &report);
// The blank contract; memoText is the special-terms edit's text when that edit is shown.
void FillBlankContract(Report &report, bool memoShown, const QString &memoText, const Dealer &dealer);
// The copy titles of the ticked copy boxes CBIJunYang, CBUpYang, CBBuyYang, CBSaleYang, in order.
QStringList ContractCopyTitles(bool iJun, bool up, bool buy, bool sale);
