/*
 * Counts events in memory and writes them as Prometheus text. The counting methods and text() take
 * the same lock, so one reading shows a consistent state, with each histogram's buckets, sum and
 * count in step. Both histograms are kept cumulative while counting, which leaves text() nothing
 * to add up. queueText() stands apart: it formats only the values its caller passes and needs no
 * lock.
 */
#include "Metrics.h"

#include <cstdio>

namespace
{
// Six significant digits at most: 0.25 stays "0.25", while 1234567.8 becomes "1.23457e+06".
std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}
}

void Metrics::countRequest(const std::string& route, int status, double seconds)
{
    std::lock_guard<std::mutex> guard(lock);
    ++requests[{route, status}];
    // Prometheus buckets are cumulative, so a time adds to each bucket whose bound it does not
    // exceed. With bounds of 0.1, 0.5 and 1, for example, 0.3 seconds would add to the last two.
    for (std::size_t i = 0; i < bounds.size(); ++i)
        if (seconds <= bounds[i])
            ++latencyBuckets[i];
    // Counts the times above the largest bound too, so it also serves as the "+Inf" bucket.
    ++latencyCount;
    latencySum += seconds;
}

void Metrics::countRegistration(int code)
{
    std::lock_guard<std::mutex> guard(lock);
    ++registrations[code];
}

void Metrics::countDatabaseError()
{
    std::lock_guard<std::mutex> guard(lock);
    ++databaseErrors;
}

void Metrics::countVerdict(const std::string& kind, double seconds)
{
    std::lock_guard<std::mutex> guard(lock);
    ++verdicts[kind];
    // Same cumulative counting as in countRequest(), with bounds of its own; a time equal to a
    // bound falls within it.
    for (std::size_t i = 0; i < verificationBounds.size(); ++i)
        if (seconds <= verificationBounds[i])
            ++verificationBuckets[i];
    ++verificationCount;
    verificationSum += seconds;
}

std::string Metrics::queueText(std::int64_t waiting, double oldestAgeSeconds)
{
    return "# HELP sandolin_verification_queue_depth Verifications waiting or under way, of every instance.\n"
           "# TYPE sandolin_verification_queue_depth gauge\n"
           "sandolin_verification_queue_depth " +
           std::to_string(waiting) +
           "\n"
           "# HELP sandolin_verification_oldest_pending_seconds Age of the oldest verification in the queue.\n"
           "# TYPE sandolin_verification_oldest_pending_seconds gauge\n"
           "sandolin_verification_oldest_pending_seconds " +
           number(oldestAgeSeconds) + "\n";
}

std::string Metrics::text() const
{
    std::lock_guard<std::mutex> guard(lock);
    std::string text = "# HELP sandolin_http_requests_total Requests answered, by route and status.\n"
                       "# TYPE sandolin_http_requests_total counter\n";
    // A route and status pair has a line only once it has been counted. The route goes into the
    // label unescaped, so callers must pass one without quotes, backslashes or line breaks, and
    // from a small fixed set, as each new value adds a series for good.
    for (const auto& [key, count] : requests)
        text += "sandolin_http_requests_total{route=\"" + key.first + "\",status=\"" + std::to_string(key.second) +
                "\"} " + std::to_string(count) + "\n";
    text += "# HELP sandolin_http_request_duration_seconds Time from a complete request to its answer.\n"
            "# TYPE sandolin_http_request_duration_seconds histogram\n";
    // The stored counts already include the smaller buckets; summing them here would count
    // requests twice.
    for (std::size_t i = 0; i < bounds.size(); ++i)
        text += "sandolin_http_request_duration_seconds_bucket{le=\"" + number(bounds[i]) + "\"} " +
                std::to_string(latencyBuckets[i]) + "\n";
    text += "sandolin_http_request_duration_seconds_bucket{le=\"+Inf\"} " + std::to_string(latencyCount) + "\n" +
            "sandolin_http_request_duration_seconds_sum " + number(latencySum) + "\n" +
            "sandolin_http_request_duration_seconds_count " + std::to_string(latencyCount) + "\n";
    text += "# HELP sandolin_registrations_total Score registrations answered, by reply code.\n"
            "# TYPE sandolin_registrations_total counter\n";
    for (const auto& [code, count] : registrations)
        text += "sandolin_registrations_total{code=\"" + std::to_string(code) + "\"} " + std::to_string(count) + "\n";
    text += "# HELP sandolin_database_errors_total Requests answered 503 because the database failed.\n"
            "# TYPE sandolin_database_errors_total counter\n"
            "sandolin_database_errors_total " +
            std::to_string(databaseErrors) + "\n";
    text += "# HELP sandolin_verdicts_total Replay verifications landed by this process, by verdict.\n"
            "# TYPE sandolin_verdicts_total counter\n";
    // The verdict's kind is written unescaped as well, so the same rule holds for what
    // countVerdict() is given.
    for (const auto& [kind, count] : verdicts)
        text += "sandolin_verdicts_total{verdict=\"" + kind + "\"} " + std::to_string(count) + "\n";
    text += "# HELP sandolin_verification_duration_seconds Time from taking a verification to its verdict.\n"
            "# TYPE sandolin_verification_duration_seconds histogram\n";
    for (std::size_t i = 0; i < verificationBounds.size(); ++i)
        text += "sandolin_verification_duration_seconds_bucket{le=\"" + number(verificationBounds[i]) + "\"} " +
                std::to_string(verificationBuckets[i]) + "\n";
    text += "sandolin_verification_duration_seconds_bucket{le=\"+Inf\"} " + std::to_string(verificationCount) + "\n" +
            "sandolin_verification_duration_seconds_sum " + number(verificationSum) + "\n" +
            "sandolin_verification_duration_seconds_count " + std::to_string(verificationCount) + "\n";
    return text;
}
