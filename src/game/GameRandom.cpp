#include "game/GameRandom.h"

std::uint32_t GameRandom::next()
{
    // A linear congruential step; the upper bits have the longest period, so those are returned.
    state = state * 214013u + 2531011u;
    return (state >> 16) & 0x7FFFu;
}
