/*
 * Keeps the times of each key's noted events and compares how many still lie within the window
 * with the allowance. exhausted records nothing, so an event counts only once note is called.
 */
#include "AttemptLimiter.h"

void AttemptLimiter::dropExpired(std::deque<Clock::time_point>& times, Clock::time_point now) const
{
    // Times go in at the back, so the oldest stands in front and the loop can stop at the first
    // one inside the window; an event exactly one window old is dropped.
    while (!times.empty() && now - times.front() >= window)
        times.pop_front();
}

bool AttemptLimiter::exhausted(const std::string& key, Clock::time_point now)
{
    std::lock_guard<std::mutex> guard(lock);
    const auto found = events.find(key);
    if (found == events.end())
        return false;
    dropExpired(found->second, now);
    return found->second.size() >= allowed;
}

void AttemptLimiter::note(const std::string& key, Clock::time_point now)
{
    std::lock_guard<std::mutex> guard(lock);
    auto [entry, added] = events.try_emplace(key);
    if (added)
    {
        keysInOrder.push_back(key);
        while (keysInOrder.size() > maximumKeys)
        {
            events.erase(keysInOrder.front());
            keysInOrder.pop_front();
        }
    }
    dropExpired(entry->second, now);
    entry->second.push_back(now);
}

void AttemptLimiter::forget(const std::string& key)
{
    std::lock_guard<std::mutex> guard(lock);
    events.erase(key);
}
