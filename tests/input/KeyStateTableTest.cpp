/*
 * Checks the table that remembers, for each key, whether it is down and whether a press is still
 * unseen. A sample reads true for either reason and clears the unseen press. The tests cover
 * holding, quick taps, auto-repeat and the release of all keys at once; the last one checks that
 * tap on HeadlessKeySource lasts for a single sample.
 */
#include <gtest/gtest.h>

#include <vector>

#include "backends/headless/HeadlessKeySource.h"
#include "platform/KeySource.h"
#include "platform/KeyStateTable.h"

namespace
{
// The sequence shows how long a press stays visible: a tap gives true once, a held key gives true
// each time.
std::vector<bool> samples(KeyStateTable& keys, int key, int count)
{
    std::vector<bool> result;
    for (int i = 0; i < count; ++i)
        result.push_back(keys.sample(key));
    return result;
}

TEST(KeyStateTable, HeldKeyReadsDownUntilReleased)
{
    KeyStateTable keys;
    keys.press(VirtualKey::space);
    EXPECT_EQ(samples(keys, VirtualKey::space, 3), (std::vector<bool>{true, true, true}));
    keys.release(VirtualKey::space);
    EXPECT_EQ(samples(keys, VirtualKey::space, 2), (std::vector<bool>{false, false}));
}

TEST(KeyStateTable, PressBetweenSamplesIsSeenExactlyOnce)
{
    KeyStateTable keys;
    keys.press(VirtualKey::enter);
    keys.release(VirtualKey::enter);
    EXPECT_EQ(samples(keys, VirtualKey::enter, 3), (std::vector<bool>{true, false, false}));

    // Both presses fall before the first sample and count as one.
    keys.press(VirtualKey::up);
    keys.release(VirtualKey::up);
    keys.press(VirtualKey::up);
    keys.release(VirtualKey::up);
    EXPECT_EQ(samples(keys, VirtualKey::up, 2), (std::vector<bool>{true, false}));
}

TEST(KeyStateTable, EachKeyKeepsItsOwnLatch)
{
    KeyStateTable keys;
    // Both taps are latched before either is read, so reading left must not clear right.
    keys.press(VirtualKey::left);
    keys.release(VirtualKey::left);
    keys.press(VirtualKey::right);
    keys.release(VirtualKey::right);
    EXPECT_TRUE(keys.sample(VirtualKey::left));
    EXPECT_FALSE(keys.sample(VirtualKey::left));
    EXPECT_TRUE(keys.sample(VirtualKey::right));
    EXPECT_FALSE(keys.sample(VirtualKey::f1));
}

TEST(KeyStateTable, ReleaseAfterASampleEndsThePress)
{
    KeyStateTable keys;
    keys.press(VirtualKey::down);
    EXPECT_TRUE(keys.sample(VirtualKey::down));
    keys.release(VirtualKey::down);
    EXPECT_FALSE(keys.sample(VirtualKey::down));
}

// Auto-repeat sends further presses of a held key: they must not latch a second press.
TEST(KeyStateTable, RepeatedPressesOfAHeldKeyAreOnePress)
{
    KeyStateTable keys;
    keys.press(VirtualKey::space);
    EXPECT_TRUE(keys.sample(VirtualKey::space));
    // The key is already down, so these presses are repeats. If they set the latch again, the
    // sample after the release would read true.
    keys.press(VirtualKey::space);
    keys.press(VirtualKey::space);
    keys.release(VirtualKey::space);
    EXPECT_FALSE(keys.sample(VirtualKey::space));
}

TEST(KeyStateTable, ReleaseAllLiftsEveryKeyButKeepsUnsampledPresses)
{
    KeyStateTable keys;
    keys.press(VirtualKey::up);
    // Uses up the latch of up, so only its held state is left for releaseAll to clear.
    EXPECT_TRUE(keys.sample(VirtualKey::up));
    // Not sampled before releaseAll, so this press must still be seen, and only once.
    keys.press(VirtualKey::space);
    keys.releaseAll();
    EXPECT_FALSE(keys.sample(VirtualKey::up));
    EXPECT_EQ(samples(keys, VirtualKey::space, 2), (std::vector<bool>{true, false}));
}

TEST(HeadlessKeySource, TapIsDownForExactlyTheNextSample)
{
    HeadlessKeySource keys;
    keys.tap(VirtualKey::enter);
    EXPECT_TRUE(keys.sample(VirtualKey::enter));
    EXPECT_FALSE(keys.sample(VirtualKey::enter));
}
}
