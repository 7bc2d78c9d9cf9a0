/*
 * Checks the scripted key source that other tests use in place of a keyboard: a key reads down
 * while held, and a press released before being sampled is still reported once.
 */
#include <gtest/gtest.h>

#include <vector>

#include "backends/headless/HeadlessKeySource.h"
#include "platform/KeySource.h"

namespace
{
// Each call to sample may use up a latched press, so the results depend on their order.
std::vector<bool> samples(HeadlessKeySource& keys, int key, int count)
{
    std::vector<bool> result;
    for (int i = 0; i < count; ++i)
        result.push_back(keys.sample(key));
    return result;
}

TEST(HeadlessKeySource, HeldKeyReadsDownUntilReleased)
{
    HeadlessKeySource keys;
    keys.press(VirtualKey::space);
    EXPECT_EQ(samples(keys, VirtualKey::space, 3), (std::vector<bool>{true, true, true}));
    keys.release(VirtualKey::space);
    EXPECT_EQ(samples(keys, VirtualKey::space, 2), (std::vector<bool>{false, false}));
}

TEST(HeadlessKeySource, PressBetweenSamplesIsSeenExactlyOnce)
{
    HeadlessKeySource keys;
    keys.tap(VirtualKey::enter);
    EXPECT_EQ(samples(keys, VirtualKey::enter, 3), (std::vector<bool>{true, false, false}));

    // Two quick presses before a sample merge into one; the latch does not count.
    keys.press(VirtualKey::up);
    keys.release(VirtualKey::up);
    keys.press(VirtualKey::up);
    keys.release(VirtualKey::up);
    EXPECT_EQ(samples(keys, VirtualKey::up, 2), (std::vector<bool>{true, false}));
}

TEST(HeadlessKeySource, EachKeyKeepsItsOwnLatch)
{
    HeadlessKeySource keys;
    keys.tap(VirtualKey::left);
    keys.tap(VirtualKey::right);
    EXPECT_TRUE(keys.sample(VirtualKey::left));
    EXPECT_FALSE(keys.sample(VirtualKey::left));
    EXPECT_TRUE(keys.sample(VirtualKey::right));
    // Never pressed, so the other keys' taps must not show here.
    EXPECT_FALSE(keys.sample(VirtualKey::f1));
}

TEST(HeadlessKeySource, ReleaseAfterASampleEndsThePress)
{
    HeadlessKeySource keys;
    keys.press(VirtualKey::down);
    // This sample takes the latch, so the release below leaves nothing to report.
    EXPECT_TRUE(keys.sample(VirtualKey::down));
    keys.release(VirtualKey::down);
    EXPECT_FALSE(keys.sample(VirtualKey::down));
}
}
