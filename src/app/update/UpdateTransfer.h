#pragma once

#include <QDeadlineTimer>

#include <curl/curl.h>

#include <functional>

// Runs the transfer of the easy handle curl in steps of at most stepMs. Before each step tick is asked
// whether to go on: a stop takes effect within one step, also while the server sends nothing (a
// blocking curl_easy_perform looks up only about once a second then). multi keeps the connections
// between calls; without one a handle of its own is used for this transfer. A stop gives
// CURLE_ABORTED_BY_CALLBACK.
CURLcode PerformInSteps(CURL *curl, CURLM *multi, const std::function<bool()> &tick, int stepMs = 50);

// The limits of every update transfer on curl: no signals, the [http] connect_timeout, the [update]
// stall_timeout (less than a byte a second for that long ends it) and what is left of deadline. Returns
// the time limit in ms given to curl, 0 for none.
qint64 SetTransferLimits(CURL *curl, const QDeadlineTimer &deadline);

// Whether curl's timeout rc ended the transfer at deadline, given the time limit in ms that
// SetTransferLimits gave curl. curl times the transfer on a clock of its own, which need not agree with
// the deadline's to the millisecond: a timeout after curl's whole time limit is the deadline's too.
bool TimedOutAtDeadline(CURL *curl, CURLcode rc, const QDeadlineTimer &deadline, qint64 limitMs);
