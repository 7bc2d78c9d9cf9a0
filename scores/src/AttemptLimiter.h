#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

// Counts events (failed logins, invitations) per key within a sliding window and says when a key
// has had its share. Kept in memory: a restart forgets, which only ever lets a few more through.
class AttemptLimiter
{
public:
    using Clock = std::chrono::steady_clock;

    AttemptLimiter(std::size_t allowed, std::chrono::seconds window) : allowed(allowed), window(window) {}

    // True when the key has used up its events within the window.
    bool exhausted(const std::string& key, Clock::time_point now = Clock::now());
    void note(const std::string& key, Clock::time_point now = Clock::now());
    void forget(const std::string& key);

private:
    // The oldest keys go first once this many are remembered, so that a flood of fresh keys
    // cannot grow the table without bound.
    static constexpr std::size_t maximumKeys = 100000;

    void dropExpired(std::deque<Clock::time_point>& times, Clock::time_point now) const;

    const std::size_t allowed;
    const std::chrono::seconds window;
    std::mutex lock;
    std::unordered_map<std::string, std::deque<Clock::time_point>> events;
    std::deque<std::string> keysInOrder;
};
