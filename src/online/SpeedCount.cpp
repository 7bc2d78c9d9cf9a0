/*
 * Counts clock reads in a busy loop, so the result depends on the machine's speed and load.
 */
#include "online/SpeedCount.h"

#include <algorithm>
#include <limits>

#include "platform/SystemInfo.h"

namespace
{
bool stopped(const std::atomic<bool>* abandoned)
{
    return abandoned != nullptr && abandoned->load(std::memory_order_relaxed);
}
}

std::int32_t measureSpeedCount(SystemInfo& system, const std::atomic<bool>* abandoned)
{
    const std::int64_t t0 = system.calendarSeconds();
    // Ends once the clock is two past t0: from 100 it waits until 102, and the count then runs
    // until 104.
    while (system.calendarSeconds() <= t0 + 1 && !stopped(abandoned))
    {
    }
    const std::int64_t t1 = system.calendarSeconds();
    std::int64_t count = 0;
    while (system.calendarSeconds() <= t1 + 1 && !stopped(abandoned))
    {
        ++count;
    }
    return static_cast<std::int32_t>(std::min<std::int64_t>(count, std::numeric_limits<std::int32_t>::max()));
}
