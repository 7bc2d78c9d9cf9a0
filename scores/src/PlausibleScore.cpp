/*
 * Computes an upper bound for a game's score from its play time alone. mostPointsWithin fits in
 * the shortest possible levels one after another and adds the highest score of each; the other
 * functions supply those times and points, all resting on earliestTicks.
 */
#include "PlausibleScore.h"

#include <algorithm>

namespace
{
constexpr std::int64_t tickMs = 40;
constexpr std::int64_t ticksBeforeTheFirstGlassArrives = 50;
constexpr std::int64_t queueSpacing = 35; // pixels between customers of a counter, pushed back 1 per tick
constexpr std::int64_t levelEndFreezeTicks = 41;
constexpr std::int64_t countersPerBar = 4;
constexpr std::int64_t lastCompletableLevel = 32;
constexpr std::int64_t lives = 3;
constexpr std::int64_t pointsPerCustomer = 10;
constexpr std::int64_t timeBonusDividend = 54000;
constexpr std::int64_t pointsPerLevel = 100;

// Place 1 needs only 35 ticks of pushing but still waits 50 for its glass; place 2 needs 70.
std::int64_t earliestTicks(std::int64_t queuePlace)
{
    return std::max(ticksBeforeTheFirstGlassArrives, queueSpacing * queuePlace);
}
}

std::int64_t PlausibleScore::earliestPushOutMs(std::int64_t queuePlace)
{
    return (earliestTicks(queuePlace) - 1) * tickMs;
}

std::int64_t PlausibleScore::shortestLevelMs(std::int64_t level)
{
    return (earliestTicks((level - 1) / countersPerBar) + levelEndFreezeTicks - 1) * tickMs;
}

std::int64_t PlausibleScore::mostCustomerPoints(std::int64_t level)
{
    std::int64_t points = 0;
    // The division drops the remainder: each of the first eight customers brings at most 10 +
    // 54000 / 1960 = 37 points.
    for (std::int64_t customer = 0; customer < level; ++customer)
        points += pointsPerCustomer + timeBonusDividend / earliestPushOutMs(customer / countersPerBar);
    return points;
}

std::int64_t PlausibleScore::mostLevelPoints(std::int64_t level)
{
    return mostCustomerPoints(level) + pointsPerLevel;
}

std::int64_t PlausibleScore::mostPointsWithin(std::int64_t playTimeMs)
{
    std::int64_t completed = 0;
    std::int64_t spent = 0;
    std::int64_t points = 0;
    // In 3600 ms level 1 just fits: 137 points, plus 3 * 74 for lives lost in level 2, makes 359.
    while (completed < lastCompletableLevel && spent + shortestLevelMs(completed + 1) <= playTimeMs)
    {
        ++completed;
        spent += shortestLevelMs(completed);
        points += mostLevelPoints(completed);
    }
    // Each life lost may leave the customers of a level pushed out before it was lost.
    return points + lives * mostCustomerPoints(std::min(completed + 1, lastCompletableLevel));
}
