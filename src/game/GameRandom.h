#pragma once

#include <cstdint>

// The game's pseudo-random sequence (customer kinds, how long a customer strolls). It is seeded
// from the millisecond clock, so on a virtual clock the same run repeats exactly; the generator is
// the program's own so that every platform produces the same sequence.
class GameRandom
{
public:
    void seed(std::uint32_t value) { state = value; }
    // The next number of the sequence, 0..32767.
    std::uint32_t next();

private:
    std::uint32_t state = 1;
};
