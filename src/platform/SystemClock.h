#pragma once

#include <cstdint>

// The system's millisecond clock and sleep, and the timer resolution request that keeps sleeping
// accurate. The clock is unsigned 32-bit and wraps; all arithmetic on its values is modular.
class SystemClock
{
public:
    // The shortest and longest timer period the system offers, in milliseconds.
    struct TimerCapabilities
    {
        std::uint32_t minimumPeriod = 0;
        std::uint32_t maximumPeriod = 0;
    };

    virtual ~SystemClock() = default;
    virtual std::uint32_t milliseconds() = 0;
    virtual void sleep(std::uint32_t milliseconds) = 0;
    // A platform without adjustable timers reports zeros.
    virtual TimerCapabilities timerCapabilities() = 0;
    // Asks for timer interrupts of this period; platforms without such a request do nothing.
    virtual void requestTimerPeriod(std::uint32_t milliseconds) = 0;
};
