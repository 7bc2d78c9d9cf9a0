#pragma once

#include "platform/SystemClock.h"

// The monotonic clock in milliseconds and a plain sleep; Linux timers need no resolution request.
class LinuxClock : public SystemClock
{
public:
    std::uint32_t milliseconds() override;
    void sleep(std::uint32_t milliseconds) override;
    TimerCapabilities timerCapabilities() override { return {}; }
    void requestTimerPeriod(std::uint32_t) override {}
};
