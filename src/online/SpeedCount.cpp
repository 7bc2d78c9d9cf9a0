#include "online/SpeedCount.h"

#include <algorithm>
#include <limits>

#include "platform/SystemInfo.h"

std::int32_t measureSpeedCount(SystemInfo& system)
{
    const std::int64_t t0 = system.calendarSeconds();
    while (system.calendarSeconds() <= t0 + 1)
    {
    }
    const std::int64_t t1 = system.calendarSeconds();
    std::int64_t count = 0;
    while (system.calendarSeconds() <= t1 + 1)
    {
        ++count;
    }
    return static_cast<std::int32_t>(std::min<std::int64_t>(count, std::numeric_limits<std::int32_t>::max()));
}
