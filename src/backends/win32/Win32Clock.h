#pragma once

#include <cstdint>

#include "platform/SystemClock.h"

// The multimedia clock and timer. Each period request is held once: asking again for the period
// already held makes no further request, and the one held is given back when the clock goes, so
// that every timeBeginPeriod has its timeEndPeriod.
class Win32Clock : public SystemClock
{
public:
    Win32Clock() = default;
    ~Win32Clock() override;
    Win32Clock(const Win32Clock&) = delete;
    Win32Clock& operator=(const Win32Clock&) = delete;

    std::uint32_t milliseconds() override;
    void sleep(std::uint32_t milliseconds) override;
    TimerCapabilities timerCapabilities() override;
    void requestTimerPeriod(std::uint32_t milliseconds) override;

private:
    std::uint32_t heldPeriod = 0;
};
