/*
 * Turns the monotonic clock into a wrapping 32-bit millisecond count and sleeps for full
 * intervals.
 */
#include "backends/linux/desktop/LinuxClock.h"

#include <cerrno>
#include <ctime>

std::uint32_t LinuxClock::milliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const auto total =
        static_cast<std::uint64_t>(now.tv_sec) * 1000 + static_cast<std::uint64_t>(now.tv_nsec) / 1000000;
    // The clock is 32 bits wide and wraps, as the program expects.
    return static_cast<std::uint32_t>(total);
}

void LinuxClock::sleep(std::uint32_t milliseconds)
{
    timespec wait{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000};
    // nanosleep writes the time still left back into wait, so a signal continues the sleep instead
    // of cutting it short.
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR)
    {
    }
}
