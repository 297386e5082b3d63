#include "app/update/UpdateTransfer.h"

#include "platform/AppConfig.h"

#include <algorithm>

namespace {
constexpr int DefaultConnectTimeout = 10;
constexpr int DefaultStallTimeout = 30;
} // namespace

qint64 SetTransferLimits(CURL *curl, const QDeadlineTimer &deadline)
{
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT,
                     long(AppConfig::intValue(QStringLiteral("http"), QStringLiteral("connect_timeout"),
                                              DefaultConnectTimeout)));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME,
                     long(AppConfig::intValue(QStringLiteral("update"), QStringLiteral("stall_timeout"),
                                              DefaultStallTimeout)));
    const qint64 limitMs = deadline.isForever() ? 0 : std::max<qint64>(1, deadline.remainingTime());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(limitMs));
    return limitMs;
}

bool TimedOutAtDeadline(CURL *curl, CURLcode rc, const QDeadlineTimer &deadline, qint64 limitMs)
{
    if (rc != CURLE_OPERATION_TIMEDOUT)
        return false;
    if (deadline.hasExpired())
        return true;
    // curl's own time of the transfer reached its limit (within a millisecond: the limit counts from
    // a start a little before the one the time is taken from).
    curl_off_t totalUs = 0;
    return limitMs > 0 && curl_easy_getinfo(curl, CURLINFO_TOTAL_TIME_T, &totalUs) == CURLE_OK &&
           totalUs >= (limitMs - 1) * 1000;
}

CURLcode PerformInSteps(CURL *curl, CURLM *multi, const std::function<bool()> &tick, int stepMs)
{
    CURLM *own = multi ? nullptr : curl_multi_init();
    CURLM *m = multi ? multi : own;
    if (!m)
        return CURLE_OUT_OF_MEMORY;
    if (curl_multi_add_handle(m, curl) != CURLM_OK) {
        if (own)
            curl_multi_cleanup(own);
        return CURLE_FAILED_INIT;
    }
    CURLcode result = CURLE_OK;
    for (;;) {
        // Asked before every step, the first too: a stop already requested sends nothing (a small
        // file on a kept connection can arrive whole in one step).
        if (!tick()) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        int running = 0;
        if (curl_multi_perform(m, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        bool done = false;
        int queued = 0;
        while (CURLMsg *msg = curl_multi_info_read(m, &queued)) {
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == curl) {
                result = msg->data.result;
                done = true;
            }
        }
        if (done || running == 0)
            break;
        curl_multi_poll(m, nullptr, 0, stepMs, nullptr);
    }
    curl_multi_remove_handle(m, curl);
    if (own)
        curl_multi_cleanup(own);
    return result;
}
