/*
 * Reads the time, sleeps and sets the timer's resolution through winmm, with the one period in
 * force kept in heldPeriod.
 */
#include "backends/win32/Win32Clock.h"

#include <windows.h>
#include <mmsystem.h>

Win32Clock::~Win32Clock()
{
    if (heldPeriod != 0)
        timeEndPeriod(heldPeriod);
}

std::uint32_t Win32Clock::milliseconds()
{
    return timeGetTime();
}

void Win32Clock::sleep(std::uint32_t milliseconds)
{
    Sleep(milliseconds);
}

SystemClock::TimerCapabilities Win32Clock::timerCapabilities()
{
    TIMECAPS caps{};
    if (timeGetDevCaps(&caps, sizeof caps) != MMSYSERR_NOERROR)
        return {};
    return {caps.wPeriodMin, caps.wPeriodMax};
}

void Win32Clock::requestTimerPeriod(std::uint32_t milliseconds)
{
    if (milliseconds == 0 || milliseconds == heldPeriod)
        return;
    if (timeBeginPeriod(milliseconds) != TIMERR_NOERROR)
        return;
    // The new period begins before the old one ends, so a refused request leaves the old one in
    // force.
    if (heldPeriod != 0)
        timeEndPeriod(heldPeriod);
    heldPeriod = milliseconds;
}
