// XInput's controllers as the game sees them, under wine: the translation of a controller's
// state, and a machine without controllers (or without XInput) that plays with the keyboard.

#include <gtest/gtest.h>

#include <windows.h>
#include <xinput.h>

#include <vector>

#include "backends/headless/HeadlessKeySource.h"
#include "backends/win32/Win32Gamepads.h"
#include "platform/GamepadKeySource.h"

namespace
{
// A controller state as XInput reports it and the game state expected from it. The cases fill the
// fields by position, so their order here must stay as it is.
struct TranslationCase
{
    const char* name;
    XINPUT_GAMEPAD pad;
    bool up, down, left, right, south, start;
    float stickX, stickY;
};

TEST(Win32Gamepads, XInputStatesBecomeTheGamesControllerStates)
{
    // The pad's values stand in XInput's order: buttons, left and right trigger, left stick x and
    // y, right stick x and y.
    const std::vector<TranslationCase> cases{
        {"nothing held", XINPUT_GAMEPAD{}, false, false, false, false, false, false, 0.0f, 0.0f},
        {"A is south, START is start, the d-pad is the d-pad",
         XINPUT_GAMEPAD{XINPUT_GAMEPAD_A | XINPUT_GAMEPAD_START | XINPUT_GAMEPAD_DPAD_UP | XINPUT_GAMEPAD_DPAD_RIGHT, 0,
                        0, 0, 0, 0, 0},
         true, false, false, true, true, true, 0.0f, 0.0f},
        {"the other buttons are nothing to the game",
         XINPUT_GAMEPAD{XINPUT_GAMEPAD_B | XINPUT_GAMEPAD_X | XINPUT_GAMEPAD_Y | XINPUT_GAMEPAD_BACK |
                            XINPUT_GAMEPAD_DPAD_DOWN | XINPUT_GAMEPAD_DPAD_LEFT,
                        0, 0, 0, 0, 0, 0},
         false, true, true, false, false, false, 0.0f, 0.0f},
        {"the stick pushed up and right: upwards is negative to the game", XINPUT_GAMEPAD{0, 0, 0, 32767, 32767, 0, 0},
         false, false, false, false, false, false, 1.0f, -1.0f},
        {"the stick pulled down and left to the end", XINPUT_GAMEPAD{0, 0, 0, -32768, -32768, 0, 0}, false, false,
         false, false, false, false, -1.0f, 1.0f},
        {"the right stick and the triggers are nothing to the game", XINPUT_GAMEPAD{0, 255, 255, 0, 0, 32767, -32768},
         false, false, false, false, false, false, 0.0f, 0.0f},
    };
    for (const TranslationCase& translation : cases)
    {
        const GamepadState state = gamepadStateOf(translation.pad);
        EXPECT_EQ(state.dpadUp, translation.up) << translation.name;
        EXPECT_EQ(state.dpadDown, translation.down) << translation.name;
        EXPECT_EQ(state.dpadLeft, translation.left) << translation.name;
        EXPECT_EQ(state.dpadRight, translation.right) << translation.name;
        EXPECT_EQ(state.south, translation.south) << translation.name;
        EXPECT_EQ(state.start, translation.start) << translation.name;
        // The stick's range is uneven, from -32768 to 32767, yet both ends must give exactly one
        // unit. Dividing -32768 by 32767 gives about -1.00003, which this comparison would reject.
        EXPECT_FLOAT_EQ(state.stickX, translation.stickX) << translation.name;
        // The sign is turned round: 32767, fully up in XInput, becomes -1, and -32768 becomes 1.
        EXPECT_FLOAT_EQ(state.stickY, translation.stickY) << translation.name;
    }
}

// Wine's XInput has no controller here, and a machine may have no XInput at all: either way the
// keys are the keyboard's alone, before and after the controllers are read.
TEST(Win32Gamepads, WithoutAControllerTheKeyboardAlonePlays)
{
    HeadlessKeySource keyboard;
    // Wraps the keyboard, and the gamepads below write into this wrapper. The test reads keys only
    // through it, so a controller's influence would show.
    GamepadKeySource keys(keyboard);
    Win32Gamepads gamepads(keys);
    EXPECT_TRUE(gamepads.available()) << "every Windows since 7 and wine have an XInput in the system folder";
    // Pressed before the first poll and held through the loop, so each poll has a chance to lose
    // it.
    keyboard.press(VirtualKey::space);
    // The polls come 10 ms and then 1490 ms apart; the keys must read the same after the short and
    // the long gap.
    for (DWORD now : {1000u, 1010u, 2500u})
    {
        gamepads.poll(now);
        EXPECT_TRUE(keys.sample(VirtualKey::space));
        // Keys that nobody pressed must stay up, which shows that an absent controller is not read
        // as holding something.
        EXPECT_FALSE(keys.sample(VirtualKey::up));
        EXPECT_FALSE(keys.sample(VirtualKey::enter));
    }
    keyboard.release(VirtualKey::space);
    // One more poll after the release, so that a key remembered from the earlier polls would be
    // noticed.
    gamepads.poll(4000);
    EXPECT_FALSE(keys.sample(VirtualKey::space));
}
}
