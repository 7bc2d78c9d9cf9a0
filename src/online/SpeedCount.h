#pragma once

#include <atomic>
#include <cstdint>

class SystemInfo;

// How fast the machine reads the calendar clock: the number of reads during the two seconds
// that follow a change of the second. Waits for that change first, so it takes three to four
// seconds of the clock. Stops at once, counting what it has, when abandoned is raised.
std::int32_t measureSpeedCount(SystemInfo& system, const std::atomic<bool>* abandoned = nullptr);
