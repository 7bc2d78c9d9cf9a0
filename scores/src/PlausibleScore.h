#pragma once

#include <cstdint>

// The most points a real game can have made in a given play time, from the game's rules: level n
// brings n customers, queued 35 pixels apart on the four counters; a customer pushed out scores
// 10 plus 54000 / (milliseconds since the level began); a completed level scores 100 and freezes
// play for 41 ticks of 40 ms; from level 33 on, a customer starts past the end of his counter, so
// no level after 32 is completed; three lives let a level be played in part three more times.
namespace PlausibleScore
{
// The least time a customer queued k places back (k = index div 4) needs to be pushed out: the
// first glass needs more than 50 ticks to reach the front of a counter, and pushing a customer
// back 35 k pixels takes 35 k ticks of drinking; one tick is allowed for clock jitter.
std::int64_t earliestPushOutMs(std::int64_t queuePlace);
// The least time level n can take, its closing freeze included.
std::int64_t shortestLevelMs(std::int64_t level);
// The most points of the customers of level n, and of the whole level once completed.
std::int64_t mostCustomerPoints(std::int64_t level);
std::int64_t mostLevelPoints(std::int64_t level);
// The most points a game of that play time can have.
std::int64_t mostPointsWithin(std::int64_t playTimeMs);
}
