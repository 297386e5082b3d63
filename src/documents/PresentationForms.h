#pragma once

#include "documents/DocumentRecord.h"

#include <QString>

class Report;

// The forms around a presented car: the presentation confirmation "자동차제시신고확인서", the register-copy
// applications for the seller and the buyer, the return report of a presented car and the cancellation
// of a consignment. Each fill takes the car record the form reads.

// The presentation confirmation from the second record query, with the association's stamp (DocStamp:
// NULL clears the picture; bytes that are no image leave the report refusing to go out).
void FillJesiCfm(Report &report, const DocumentRecord &record, const QString &today);
// The register-copy application, seller's or buyer's (the template tells which columns it shows).
void FillWonbu(Report &report, const DocumentRecord &record, const QString &today);

// Only a returned car has a return report; the refusal otherwise.
extern const QString kReturnRefusal;
bool ReturnAllowed(const DocumentRecord &record);
void FillReturn(Report &report, const DocumentRecord &record);
// The cancellation of a sale, brokerage or consignment contract.
void FillAlSunCancel(Report &report, const DocumentRecord &record);
