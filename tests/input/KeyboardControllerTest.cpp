/*
 * Checks how KeyboardController turns raw key samples into directions, pulses and fire and start
 * flags. Tests change keys on a HeadlessKeySource, which the controller reaches through the
 * KeySource service, and each update is one tick. The dir and held fields last as long as the key
 * does, while the press and pressed fields are 1 or -1 only on the tick a key goes down. The first
 * update after construction or reset is thrown away, and the fixture has that one behind it before
 * a test starts.
 */
#include <gtest/gtest.h>

#include <array>

#include "backends/headless/HeadlessKeySource.h"
#include "platform/KeyboardController.h"
#include "platform/KeySource.h"
#include "platform/Service.h"

namespace
{
class KeyboardControllerTest : public ::testing::Test
{
protected:
    // The service is installed by the initializer, before the body's update makes the controller
    // read from it.
    KeyboardControllerTest() : installed(keys) { keyboard.update(); }

    // Presses and releases keys, then takes one sample.
    void sample(std::initializer_list<int> pressed = {}, std::initializer_list<int> released = {})
    {
        for (int key : pressed)
            keys.press(key);
        for (int key : released)
            keys.release(key);
        keyboard.update();
    }

    // Declared first so that it outlives both the service entry and the controller.
    HeadlessKeySource keys;
    ScopedService<KeySource> installed;
    // Constructed after the key source, and already past its first, discarded sample.
    KeyboardController keyboard;
};

TEST_F(KeyboardControllerTest, MostRecentlyPressedArrowWinsItsAxis)
{
    sample({VirtualKey::right});
    EXPECT_EQ(keyboard.dirX, +1);
    EXPECT_EQ(keyboard.pressX, +1);

    sample({VirtualKey::left});
    EXPECT_EQ(keyboard.dirX, -1);
    EXPECT_EQ(keyboard.pressX, -1);

    sample();
    EXPECT_EQ(keyboard.dirX, -1);
    EXPECT_EQ(keyboard.pressX, 0);

    // Right was held all along, so the direction falls back to it without a new pulse.
    sample({}, {VirtualKey::left});
    EXPECT_EQ(keyboard.dirX, +1);
    EXPECT_EQ(keyboard.pressX, 0);

    // Down was pressed after up, so it wins; letting it go returns to up.
    sample({VirtualKey::up});
    sample({VirtualKey::down});
    EXPECT_EQ(keyboard.dirY, +1);
    EXPECT_EQ(keyboard.pressY, +1);
    sample({}, {VirtualKey::down});
    EXPECT_EQ(keyboard.dirY, -1);
    EXPECT_EQ(keyboard.pressY, 0);
}

TEST_F(KeyboardControllerTest, LeftAndUpWinWhenBothArrowsGoDownTogether)
{
    sample({VirtualKey::right, VirtualKey::left, VirtualKey::down, VirtualKey::up});
    EXPECT_EQ(keyboard.pressX, -1);
    EXPECT_EQ(keyboard.dirX, -1);
    EXPECT_EQ(keyboard.pressY, -1);
    EXPECT_EQ(keyboard.dirY, -1);
    // The newest key stands first, and each axis follows its first entry. The order is fixed for
    // keys that go down in one tick: by order of the press calls it would be up, down, left,
    // right.
    EXPECT_EQ(keyboard.keyOrder,
              (std::array<std::int32_t, 4>{VirtualKey::up, VirtualKey::left, VirtualKey::down, VirtualKey::right}));

    sample({}, {VirtualKey::left, VirtualKey::up});
    EXPECT_EQ(keyboard.dirX, +1);
    EXPECT_EQ(keyboard.dirY, +1);
    // The remaining keys move up and the free places are filled with 0.
    EXPECT_EQ(keyboard.keyOrder, (std::array<std::int32_t, 4>{VirtualKey::down, VirtualKey::right, 0, 0}));
}

TEST_F(KeyboardControllerTest, EachArrowPulsesOnlyOnTheSampleItGoesDown)
{
    struct Case
    {
        int key;
        std::int32_t expectedX;
        std::int32_t expectedY;
    };
    // Right and down are positive, left and up negative.
    const Case cases[] = {
        {VirtualKey::right, +1, 0},
        {VirtualKey::down, 0, +1},
        {VirtualKey::left, -1, 0},
        {VirtualKey::up, 0, -1},
    };
    for (const Case& c : cases)
    {
        sample({c.key});
        EXPECT_EQ(keyboard.pressX, c.expectedX) << c.key;
        EXPECT_EQ(keyboard.pressY, c.expectedY) << c.key;
        EXPECT_EQ(keyboard.dirX, c.expectedX) << c.key;
        EXPECT_EQ(keyboard.dirY, c.expectedY) << c.key;
        for (int held = 0; held < 3; ++held)
        {
            sample();
            EXPECT_EQ(keyboard.pressX, 0) << c.key;
            EXPECT_EQ(keyboard.pressY, 0) << c.key;
            EXPECT_EQ(keyboard.dirX, c.expectedX) << c.key;
            EXPECT_EQ(keyboard.dirY, c.expectedY) << c.key;
        }
        // Each case ends with the key released, so the next starts with an empty keyOrder.
        sample({}, {c.key});
        EXPECT_EQ(keyboard.dirX, 0) << c.key;
        EXPECT_EQ(keyboard.dirY, 0) << c.key;
        EXPECT_EQ(keyboard.keyOrder, (std::array<std::int32_t, 4>{})) << c.key;
    }
}

TEST_F(KeyboardControllerTest, FireAndStartReportHeldAndTheirDownEdge)
{
    struct Case
    {
        int key;
        // Pointers to members let one sequence of steps check both the fire and the start pair.
        std::int32_t KeyboardController::*held;
        std::int32_t KeyboardController::*pressed;
    };
    const Case cases[] = {
        {VirtualKey::space, &KeyboardController::fireHeld, &KeyboardController::firePressed},
        {VirtualKey::enter, &KeyboardController::startHeld, &KeyboardController::startPressed},
    };
    for (const Case& c : cases)
    {
        sample({c.key});
        EXPECT_EQ(keyboard.*c.held, 1) << c.key;
        EXPECT_EQ(keyboard.*c.pressed, 1) << c.key;
        sample();
        EXPECT_EQ(keyboard.*c.held, 1) << c.key;
        EXPECT_EQ(keyboard.*c.pressed, 0) << c.key;
        sample({}, {c.key});
        EXPECT_EQ(keyboard.*c.held, 0) << c.key;
        EXPECT_EQ(keyboard.*c.pressed, 0) << c.key;

        // Pressed and released before the sample: held and pressed both report 1 for this tick,
        // and held is 0 on the next.
        keys.tap(c.key);
        sample();
        EXPECT_EQ(keyboard.*c.held, 1) << "tap " << c.key;
        EXPECT_EQ(keyboard.*c.pressed, 1) << "tap " << c.key;
        sample();
        EXPECT_EQ(keyboard.*c.held, 0) << "tap " << c.key;
    }
}

TEST_F(KeyboardControllerTest, TapShorterThanATickStillMovesOnce)
{
    keys.tap(VirtualKey::down);
    sample();
    EXPECT_EQ(keyboard.pressY, +1);
    EXPECT_EQ(keyboard.dirY, +1);
    sample();
    EXPECT_EQ(keyboard.pressY, 0);
    // The direction of a tap lasts one tick, like its pulse.
    EXPECT_EQ(keyboard.dirY, 0);
}

TEST_F(KeyboardControllerTest, InTheBackgroundNothingIsReadAndEveryFieldStays)
{
    sample({VirtualKey::right, VirtualKey::space});
    // From here update leaves the key source alone, so the release and the tap below wait there,
    // and even the pulse fields keep their last values.
    keyboard.windowInForeground = false;
    keys.release(VirtualKey::right);
    keys.tap(VirtualKey::up);
    sample();
    sample();
    EXPECT_EQ(keyboard.dirX, +1);
    EXPECT_EQ(keyboard.pressX, +1);
    EXPECT_EQ(keyboard.firePressed, 1);
    EXPECT_EQ(keyboard.fireHeld, 1);

    keyboard.windowInForeground = true;
    sample();
    // The release takes effect only now that keys are read again.
    EXPECT_EQ(keyboard.dirX, 0);
    EXPECT_EQ(keyboard.pressX, 0);
    EXPECT_EQ(keyboard.pressY, -1) << "the tap made in the background is still latched";
    // Space was held before and after, so this is no new press.
    EXPECT_EQ(keyboard.firePressed, 0);
}

TEST_F(KeyboardControllerTest, SampleAfterResetOnlyDiscards)
{
    sample({VirtualKey::left});
    // Latched but not sampled when the reset comes, so the discarded sample is what uses it up.
    keys.tap(VirtualKey::enter);
    keyboard.reset();
    // Reset clears the fields and sets this flag; the next update clears the flag and reports
    // nothing.
    EXPECT_EQ(keyboard.lockOut, 1);
    EXPECT_EQ(keyboard.dirX, 0);
    EXPECT_EQ(keyboard.keyOrder, (std::array<std::int32_t, 4>{}));

    sample();
    EXPECT_EQ(keyboard.lockOut, 0);
    EXPECT_EQ(keyboard.dirX, 0);
    EXPECT_EQ(keyboard.startHeld, 0);
    EXPECT_EQ(keyboard.startPressed, 0);

    sample();
    EXPECT_EQ(keyboard.startPressed, 0) << "the tap before the reset was consumed";
    EXPECT_EQ(keyboard.dirX, -1) << "a held arrow counts as newly pressed";
    EXPECT_EQ(keyboard.pressX, -1);
}

TEST_F(KeyboardControllerTest, FireHeldAcrossASceneSwitchPressesAgain)
{
    sample({VirtualKey::space});
    // Ends the first pulse, so the 1 expected further down must come from a new press.
    sample();
    ASSERT_EQ(keyboard.firePressed, 0);
    keyboard.reset();
    // The discarded sample, after which the key still being held counts as going down.
    sample();
    EXPECT_EQ(keyboard.firePressed, 0);
    sample();
    EXPECT_EQ(keyboard.firePressed, 1);
    EXPECT_EQ(keyboard.fireHeld, 1);
}

TEST_F(KeyboardControllerTest, NewControllerDiscardsItsFirstSample)
{
    keys.press(VirtualKey::space);
    // A second controller on the same source; the fixture's own is not updated here, so it cannot
    // use up the press.
    KeyboardController fresh;
    EXPECT_FALSE(fresh.isPointer);
    fresh.update();
    EXPECT_EQ(fresh.fireHeld, 0);
    fresh.update();
    EXPECT_EQ(fresh.firePressed, 1);
}

// Uses TEST because the fixture would install a key source.
TEST(KeyboardWithoutKeys, ReadsEveryKeyAsUp)
{
    ASSERT_FALSE(Service<KeySource>::installed());
    KeyboardController keyboard;
    keyboard.update();
    // The first update is discarded in any case; this second one shows what a missing source
    // gives.
    keyboard.update();
    EXPECT_EQ(keyboard.dirX, 0);
    EXPECT_EQ(keyboard.fireHeld, 0);
}
}
