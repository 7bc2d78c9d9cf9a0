#pragma once

#include <cstdint>

// Watches the game clock from outside the game: the headless program feeds scripted input at the
// right moment and records the state after each tick. tick counts the ticks actually run, 1 for
// the first.
class TickObserver
{
public:
    virtual ~TickObserver() = default;
    virtual void beforeInputSample(std::uint32_t tick) = 0;
    virtual void afterInputSample(std::uint32_t tick) = 0;
    virtual void tickDone(std::uint32_t tick) = 0;
    // The current scene was drawn into the frame buffer.
    virtual void frameDrawn() = 0;
};
