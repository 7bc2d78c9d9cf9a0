#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One round of the competition: registrations that arrive from start (inclusive) to end
// (exclusive), in milliseconds since 1970 (UTC), count in it.
struct Round
{
    std::string key; // "2026-W51" (an ISO week), "2026-12" (a month) or the name given
    std::int64_t start = 0;
    std::int64_t end = 0;
};

// The rounds the operator declares: none, every ISO week (from Monday 00:00 UTC), every calendar
// month (UTC), or named rounds with their bounds. Found from the time alone, so that every
// instance on a database closes a round at the same instant, without a timer.
class RoundSchedule
{
public:
    // "weekly", "monthly", "none", or "NAME=START/END" with both times in UTC as
    // YYYY-MM-DDTHH:MM[:SS]Z (a named round adds itself to the named ones before). False with a
    // message for anything else, or a named round that overlaps another.
    bool add(const std::string& declaration, std::string& error);

    bool any() const { return kind != Kind::none; }
    // The round a moment falls in, if any.
    std::optional<Round> at(std::int64_t ms) const;

private:
    enum class Kind
    {
        none,
        weekly,
        monthly,
        named,
    };
    Kind kind = Kind::none;
    std::vector<Round> named;
};

// "2026-12-19T06:00Z" or "...:SS" with Z: milliseconds since 1970; nothing for anything else.
std::optional<std::int64_t> parseUtcTime(const std::string& text);
// "2026-12-19 06:00 UTC"
std::string utcMinute(std::int64_t ms);
