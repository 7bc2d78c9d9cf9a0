/*
 * Finds the competition round a moment belongs to and reads the operator's round declarations.
 * Times are milliseconds since 1970 in UTC; weekOf and monthOf cut them to whole days, which
 * daysOf and civilOf turn into dates and back by integer arithmetic. add must have taken the
 * declarations before at is asked, since at answers from the kind and the named rounds that add
 * left. Neither takes a lock, so add must not run beside at.
 */
#include "RoundSchedule.h"

#include <cstdio>
#include <ctime>

namespace
{
constexpr std::int64_t dayMs = 24LL * 60 * 60 * 1000;

// Days since 1970-01-01 of a civil date (proleptic Gregorian), and back.
std::int64_t daysOf(std::int64_t year, unsigned month, unsigned day)
{
    // Years are counted from March here, so that the leap day comes last: January and February
    // belong to the year before.
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    // (153 * m + 2) / 5 is the number of days before month m counted from March: 0, 31, 61, 92 for
    // m = 0 to 3. Adding -3 to an unsigned month wraps round to the right value.
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    // For 1970-01-01, era 4 and its day 135080 give 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

struct Civil
{
    std::int64_t year;
    unsigned month;
    unsigned day;
};

// Undoes daysOf step by step; the two must keep the same offset and the same March-based year.
Civil civilOf(std::int64_t days)
{
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    // Takes out the leap days passed so far, so that dividing by 365 gives the year even on the
    // last day of a leap year.
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2), month, day};
}

// Rounds down where C++ rounds towards zero: one millisecond before 1970 is day -1, not day 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

bool isNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

Round weekOf(std::int64_t ms)
{
    const std::int64_t day = floorDiv(ms, dayMs);
    // 1970-01-01 was a Thursday: Monday is 3 days before it.
    const std::int64_t monday = day - ((day + 3) % 7 + 7) % 7;
    // An ISO week belongs to the year of its Thursday.
    const Civil thursday = civilOf(monday + 3);
    const std::int64_t firstMonday = [&] {
        // January 4th is always in ISO week 1, so its Monday starts the year's first week.
        const std::int64_t january4 = daysOf(thursday.year, 1, 4);
        return january4 - ((january4 + 3) % 7 + 7) % 7;
    }();
    // 2027-01-01 is a Friday, so its week has its Thursday on 2026-12-31. Its Monday is 364 days
    // after the first Monday of 2026, and 364 / 7 + 1 gives "2026-W53".
    const std::int64_t week = (monday - firstMonday) / 7 + 1;
    char key[64];
    std::snprintf(key, sizeof key, "%04lld-W%02lld", static_cast<long long>(thursday.year),
                  static_cast<long long>(week));
    return {key, monday * dayMs, (monday + 7) * dayMs};
}

Round monthOf(std::int64_t ms)
{
    const Civil date = civilOf(floorDiv(ms, dayMs));
    // The end is the first day of the next month, so months of different length need no table and
    // each round ends where the next begins.
    const Civil next = date.month == 12 ? Civil{date.year + 1, 1, 1} : Civil{date.year, date.month + 1, 1};
    char key[64];
    std::snprintf(key, sizeof key, "%04lld-%02u", static_cast<long long>(date.year), date.month);
    return {key, daysOf(date.year, date.month, 1) * dayMs, daysOf(next.year, next.month, 1) * dayMs};
}
}

std::optional<std::int64_t> parseUtcTime(const std::string& text)
{
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    unsigned hour = 0;
    unsigned minute = 0;
    unsigned second = 0;
    int used = 0;
    const bool withSeconds = text.size() == 20;
    if (text.size() != 17 && !withSeconds)
        return std::nullopt;
    const int fields =
        withSeconds ? std::sscanf(text.c_str(), "%4d-%2u-%2uT%2u:%2u:%2uZ%n", &year, &month, &day, &hour, &minute,
                                  &second, &used)
                    : std::sscanf(text.c_str(), "%4d-%2u-%2uT%2u:%2uZ%n", &year, &month, &day, &hour, &minute, &used);
    // %n is not counted among the fields and is reached only after the Z matched. used therefore
    // stays 0 when the Z is absent, and differs from the size when text follows it.
    if (fields != (withSeconds ? 6 : 5) || used != static_cast<int>(text.size()) || year < 1970 || month < 1 ||
        month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    const std::int64_t days = daysOf(year, month, day);
    // daysOf carries a day too many into the next month: 2026-02-30 becomes March 2nd, and 2 is
    // not 30.
    if (civilOf(days).day != day) // e.g. February 30th
        return std::nullopt;
    return days * dayMs + (hour * 3600LL + minute * 60LL + second) * 1000;
}

std::string utcMinute(std::int64_t ms)
{
    const auto seconds = static_cast<std::time_t>(floorDiv(ms, 1000));
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &parts);
    return text;
}

bool RoundSchedule::add(const std::string& declaration, std::string& error)
{
    if (declaration == "none" || declaration == "weekly" || declaration == "monthly")
    {
        if (kind == Kind::named)
        {
            error = "--round " + declaration + " cannot be given beside named rounds";
            return false;
        }
        // Among none, weekly and monthly, the last one declared holds.
        kind = declaration == "none" ? Kind::none : declaration == "weekly" ? Kind::weekly : Kind::monthly;
        return true;
    }
    const std::size_t equals = declaration.find('=');
    const std::size_t slash = declaration.find('/');
    // Set before the checks, so that each plain return of false below already has its message. It
    // is cleared when the round is added.
    error = "--round takes weekly, monthly, none or NAME=START/END (UTC, e.g. "
            "spring=2027-03-01T00:00Z/2027-04-01T00:00Z), not \"" +
            declaration + "\"";
    if (equals == std::string::npos || slash == std::string::npos || slash < equals || equals == 0 || equals > 32)
        return false;
    Round round;
    round.key = declaration.substr(0, equals);
    for (const char c : round.key)
        if (!isNameCharacter(c))
            return false;
    const std::optional<std::int64_t> start = parseUtcTime(declaration.substr(equals + 1, slash - equals - 1));
    const std::optional<std::int64_t> end = parseUtcTime(declaration.substr(slash + 1));
    if (!start || !end || *end <= *start || round.key == "all")
        return false;
    round.start = *start;
    round.end = *end;
    if (kind == Kind::weekly || kind == Kind::monthly)
    {
        error = "named rounds cannot be given beside --round weekly or monthly";
        return false;
    }
    // Ends are exclusive, so a round may start at the very instant another ends. This check leaves
    // at most one named round for any moment, which at relies on when it returns the first match.
    for (const Round& other : named)
        if (other.key == round.key || (round.start < other.end && other.start < round.end))
        {
            error = "the round " + round.key + " has the name or overlaps the time of the round " + other.key;
            return false;
        }
    kind = Kind::named;
    named.push_back(round);
    error.clear();
    return true;
}

std::optional<Round> RoundSchedule::at(std::int64_t ms) const
{
    switch (kind)
    {
    case Kind::weekly:
        return weekOf(ms);
    case Kind::monthly:
        return monthOf(ms);
    case Kind::named:
        for (const Round& round : named)
            if (round.start <= ms && ms < round.end)
                return round;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}
