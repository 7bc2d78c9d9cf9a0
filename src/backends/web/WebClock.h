#pragma once

#include "platform/SystemClock.h"

// The browser's high-resolution clock (performance.now), stopped while the page is hidden, so that
// a tab brought back after minutes goes on where it was instead of catching up every tick it
// missed. Sleeping yields to the browser for that long; the program's loop stays a plain loop.
//
// With the page option clock=virtual the clock is virtual, as sandolin-sim's: it stands still
// except that a sleep moves it on by exactly the time slept and every pass of the program's loop
// by 20 ms, so the frames follow one another as the headless program draws them.
class WebClock : public SystemClock
{
public:
    WebClock();

    std::uint32_t milliseconds() override;
    void sleep(std::uint32_t milliseconds) override;
    TimerCapabilities timerCapabilities() override { return {}; }
    void requestTimerPeriod(std::uint32_t) override {}

    // A pass of the program's loop begins (the window pumps its messages).
    void passBegins();

private:
    bool isVirtual;
};
