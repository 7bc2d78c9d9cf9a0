/*
 * Checks the game's random number generator: a seed fixes the sequence, two generators share no
 * state, and the numbers reach every remainder by 4 and by 70.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/GameRandom.h"

namespace
{
std::vector<std::uint32_t> sequence(std::uint32_t seed)
{
    GameRandom random;
    random.seed(seed);
    std::vector<std::uint32_t> numbers;
    for (int i = 0; i < 1000; ++i)
    {
        numbers.push_back(random.next());
    }
    return numbers;
}

TEST(GameRandom, TheSameSeedRepeatsTheSequence)
{
    const std::vector<std::uint32_t> first = sequence(1000000);
    EXPECT_EQ(sequence(1000000), first) << "a replayed run must deal the same customers";
    EXPECT_NE(sequence(1000040), first);
}

TEST(GameRandom, TwoGeneratorsDrawIndependently)
{
    GameRandom first;
    GameRandom second;
    first.seed(77);
    second.seed(77);
    const std::uint32_t firstDraw = first.next();
    first.next();
    EXPECT_EQ(second.next(), firstDraw) << "drawing from one leaves the other's sequence alone";
}

TEST(GameRandom, NumbersAreFifteenBitsAndCoverEveryRemainderTheGameUses)
{
    std::vector<int> byFour(4);
    std::vector<int> bySeventy(70);
    for (const std::uint32_t number : sequence(12345))
    {
        ASSERT_LE(number, 32767u);
        ++byFour[number % 4];
        ++bySeventy[number % 70];
    }
    // 1000 numbers give about 250 hits per remainder of 4 and about 14 per remainder of 70, so
    // these limits leave room for chance. The fixed seed makes the outcome the same in each run.
    for (const int hits : byFour)
    {
        EXPECT_GT(hits, 150);
    }
    for (const int hits : bySeventy)
    {
        EXPECT_GT(hits, 0);
    }
}
}
