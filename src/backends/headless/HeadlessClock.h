#pragma once

#include <cstdint>
#include <functional>

#include "platform/SystemClock.h"

// A virtual millisecond clock: it stands still until it is slept on or advanced, so a run on it
// takes no real time and repeats exactly. Every advance, including a sleep, is reported to the
// listener, so that virtual devices (the MIDI stream) move with it.
class HeadlessClock : public SystemClock
{
public:
    explicit HeadlessClock(std::uint32_t start = 0) : now(start) {}

    std::uint32_t milliseconds() override { return now; }
    void sleep(std::uint32_t milliseconds) override;
    // There is no timer resolution to adjust.
    TimerCapabilities timerCapabilities() override { return {}; }
    void requestTimerPeriod(std::uint32_t) override {}

    void advance(std::uint32_t milliseconds);
    void onAdvance(std::function<void(std::uint32_t)> listener) { advanced = std::move(listener); }
    std::uint64_t totalSlept() const { return slept; }

private:
    std::uint32_t now;
    std::uint64_t slept = 0;
    std::function<void(std::uint32_t)> advanced;
};
