#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

// The server's counters in Prometheus' text format: requests by route and status, their
// latency, registrations by reply code, database errors, verdicts by kind and verification time,
// and the verification queue as the database holds it.
class Metrics
{
public:
    void countRequest(const std::string& route, int status, double seconds);
    void countRegistration(int code);
    void countDatabaseError();
    void countVerdict(const std::string& kind, double seconds);
    std::string text() const;
    // The verification queue shared by every instance: how many wait, and how long the oldest has.
    static std::string queueText(std::int64_t waiting, double oldestAgeSeconds);

private:
    static constexpr std::array<double, 10> bounds{0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 0.5, 1, 2.5, 5};
    static constexpr std::array<double, 8> verificationBounds{0.1, 0.25, 0.5, 1, 2.5, 5, 10, 30};

    mutable std::mutex lock;
    std::map<std::pair<std::string, int>, std::uint64_t> requests;
    std::map<int, std::uint64_t> registrations;
    std::array<std::uint64_t, bounds.size()> latencyBuckets{};
    std::uint64_t latencyCount = 0;
    double latencySum = 0;
    std::uint64_t databaseErrors = 0;
    std::map<std::string, std::uint64_t> verdicts;
    std::array<std::uint64_t, verificationBounds.size()> verificationBuckets{};
    std::uint64_t verificationCount = 0;
    double verificationSum = 0;
};
