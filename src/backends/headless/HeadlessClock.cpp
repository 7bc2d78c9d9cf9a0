/*
 * Moves the time before calling the listener; a step of 0 milliseconds reports nothing.
 */
#include "backends/headless/HeadlessClock.h"

void HeadlessClock::sleep(std::uint32_t milliseconds)
{
    slept += milliseconds;
    advance(milliseconds);
}

void HeadlessClock::advance(std::uint32_t milliseconds)
{
    now += milliseconds;
    if (advanced && milliseconds != 0)
        advanced(milliseconds);
}
