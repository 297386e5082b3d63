#pragma once

// The ledger year's condition on a record's day, "IFNULL(day, '') >= :LedgerYear", for SQL text:
// written so that the index on the day serves it. The server folds ":LedgerYear <= ''" when the
// statement runs: for a year after '' the plain comparison is left (NULL and '' fail both forms), for
// an empty year the IFNULL form, which holds for every row.
#define LEDGER_YEAR_TERM(day)                                                                                \
    "(" #day " >= :LedgerYear OR (:LedgerYear <= '' AND IFNULL(" #day ", '') >= :LedgerYear))"
