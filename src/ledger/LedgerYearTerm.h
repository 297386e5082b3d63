#pragma once

// The ledger year's condition on a record's day, "IFNULL(ShowDay, '') >= :LedgerYear", as SQL text
// that the index on the day serves. The server folds ":LedgerYear <= ''" when the statement runs: for
// a year after '' the plain comparison is left (NULL and '' fail both forms), for an empty year the
// IFNULL form, which holds for every row.
#define LEDGER_YEAR_TERM_SQL(day)                                                                            \
    "(" day " >= :LedgerYear OR (:LedgerYear <= '' AND IFNULL(" day ", '') >= :LedgerYear))"
// For the records A of a query, and for the one table of a query without alias.
#define LEDGER_YEAR_TERM LEDGER_YEAR_TERM_SQL("A.ShowDay")
#define LEDGER_YEAR_TERM_NO_ALIAS LEDGER_YEAR_TERM_SQL("ShowDay")
