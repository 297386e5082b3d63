#pragma once

#include "documents/DocumentRecord.h"

#include <QString>
#include <QStringList>

struct Dealer;
class Report;

// The declarations and powers of attorney of a deal: the sale and presentation reports, the
// brokerage consignment, the input-tax deduction, the local-tax reduction, the goods-use
// confirmation, the joint ownership and the powers of attorney for reports, taxes and bonds. Each is
// one box of the printing window and one report, filled from the car record or printed blank.

// What the printing window holds for these documents.
struct DeclarationInputs
{
    // "YYYYMMDD" of the day the window was created.
    QString today;
    // CBDaeri ticked, and the agent edits DeriName, DeriJuso, DeriJumin.
    bool agent = false;
    QString agentName;
    QString agentAddr;
    QString agentJumin;
    // RGPtnGbn: shown (the record has a purchase record) and its item.
    bool ptnShown = false;
    int ptnIndex = 0;
    // The SaleAmt edit: its text as shown and its value without separators.
    QString typedText;
    QString typedValue;
};

// The boxes of these documents, in the order the print run takes them.
const QStringList &DeclarationBoxes();
// The report a box prints (CBDCAreaTax: association 14's own form); empty for another box.
QString DeclarationReportName(const QString &box, const Dealer &dealer);
// The document's name in messages (the box's caption).
QString DeclarationTitle(const QString &box);
// Whether the box's document reads the second record query.
bool DeclarationReadsSecondRecord(const QString &box);

// Fills the box's report from the record (the second record for CBGoodUse and CBJesiSingo).
void FillDeclaration(const QString &box, Report &report, const DocumentRecord &record,
                     const DeclarationInputs &in, const Dealer &dealer);
// The blank print of the box's report: the form as it stands (CBJesiSingo: its two marks hidden).
void PrepareBlankDeclaration(const QString &box, Report &report);

// The input tax of the deduction form (the VAT contained in the sale amount, "#,##0"); empty when the
// amount it tests is not above 0.
QString InputTaxText(const DocumentRecord &record, const DeclarationInputs &in, const Dealer &dealer);
