/*
 * Checks how game controllers stand in for keyboard keys, in three layers. GamepadMapping turns
 * one pad's state into held keys, with a stick that presses and lets go at different points.
 * GamepadKeySource joins several pads with a keyboard source: a key reads down while any of them
 * holds it, and a press too short for a sample is kept until the next one. The last test puts a
 * KeyboardController on top, so that stick movement ends up as single arrow pulses.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "backends/headless/HeadlessKeySource.h"
#include "platform/GamepadKeySource.h"
#include "platform/GamepadMapping.h"
#include "platform/KeySource.h"
#include "platform/KeyboardController.h"
#include "platform/Service.h"

namespace
{
constexpr int up = VirtualKey::up;
constexpr int down = VirtualKey::down;
constexpr int left = VirtualKey::left;
constexpr int right = VirtualKey::right;
constexpr int space = VirtualKey::space;
constexpr int enter = VirtualKey::enter;
// f1 has no button in these tests, so it must not turn up in a result.
const std::vector<int> allKeys{up, down, left, right, space, enter, VirtualKey::f1};

// Keys come back in the order of allKeys, so expected lists must follow it: {up, left}, not {left,
// up}.
std::vector<int> heldBy(const GamepadMapping& pad)
{
    std::vector<int> held;
    for (int key : allKeys)
        if (pad.holds(key))
            held.push_back(key);
    return held;
}

// One stick axis moved step by step; after each step the arrows the controller holds.
struct StickStep
{
    float value;
    std::vector<int> held;
};

struct StickCase
{
    const char* name;
    // True moves stickY, false stickX; the other axis stays at rest.
    bool vertical;
    std::vector<StickStep> steps;
};

// An arrow is pressed from 0.5 on and let go at 0.25 or less; in between, the previous state
// stays. So 0.4999 gives nothing after rest but still holds down after 0.5.
TEST(GamepadMapping, StickAtAndAroundTheDeadZoneAndThePressPoint)
{
    // Comparisons with NaN are false, so a release that waits for the value to be small would
    // leave the arrow held; the last case asks for it to be let go.
    const float nan = std::nanf("");
    const std::vector<StickCase> cases{
        {"resting and drifting sends nothing",
         true,
         {{0.0f, {}}, {0.25f, {}}, {0.2501f, {}}, {0.4999f, {}}, {-0.4999f, {}}, {0.0f, {}}}},
        {"half way presses; it holds until back in the dead zone",
         true,
         {{0.5f, {down}}, {0.3f, {down}}, {0.2501f, {down}}, {0.4999f, {down}}, {0.25f, {}}, {0.4999f, {}}}},
        {"upwards is negative", true, {{-0.5f, {up}}, {-1.0f, {up}}, {-0.26f, {up}}, {-0.1f, {}}}},
        {"straight from one end to the other", true, {{-1.0f, {up}}, {1.0f, {down}}, {-0.6f, {up}}}},
        {"the horizontal axis alike",
         false,
         {{0.4999f, {}}, {0.5f, {right}}, {0.26f, {right}}, {-0.7f, {left}}, {0.0f, {}}}},
        {"no number is a stick at rest", true, {{1.0f, {down}}, {nan, {}}, {nan, {}}}},
    };
    for (const StickCase& stickCase : cases)
    {
        // One mapping serves all steps of a case because the outcome depends on the steps before;
        // a new one per case keeps them apart.
        GamepadMapping pad;
        for (std::size_t step = 0; step < stickCase.steps.size(); ++step)
        {
            GamepadState state;
            (stickCase.vertical ? state.stickY : state.stickX) = stickCase.steps[step].value;
            pad.update(state);
            EXPECT_EQ(heldBy(pad), stickCase.steps[step].held) << stickCase.name << ", step " << step;
        }
    }
}

TEST(GamepadMapping, DpadButtonsAndStickStandForTheirKeys)
{
    struct ButtonCase
    {
        const char* name;
        GamepadState state;
        std::vector<int> held;
    };
    GamepadState dpad;
    dpad.dpadUp = dpad.dpadLeft = true;
    GamepadState dpadOtherWay;
    dpadOtherWay.dpadDown = dpadOtherWay.dpadRight = true;
    GamepadState buttons;
    buttons.south = buttons.start = true;
    // Opposite directions do not cancel out here: the d-pad holds up and the stick holds down.
    // Which one wins is left to whoever reads the keys.
    GamepadState stickAgainstDpad;
    stickAgainstDpad.dpadUp = true;
    stickAgainstDpad.stickY = 1.0f;
    // Held keys are listed in the order of allKeys.
    const std::vector<ButtonCase> cases{
        {"nothing", GamepadState{}, {}},
        {"d-pad up and left", dpad, {up, left}},
        {"d-pad down and right", dpadOtherWay, {down, right}},
        {"south is space, start is Enter", buttons, {space, enter}},
        {"d-pad and stick each hold their own arrow", stickAgainstDpad, {up, down}},
    };
    for (const ButtonCase& buttonCase : cases)
    {
        GamepadMapping pad;
        pad.update(buttonCase.state);
        EXPECT_EQ(heldBy(pad), buttonCase.held) << buttonCase.name;
    }
}

// What happens on the keyboard and the controllers, with samples taken in between.
struct Event
{
    enum Kind
    {
        keyboardDown,
        keyboardUp,
        padDown,
        padUp,
        padGone,
        sample,
    } kind;
    // Left at 0 for padGone, which concerns the whole pad.
    int key;
    // Used by the pad events only; samples write 0 here just to reach the field after it.
    int pad = 0;
    // For a sample: whether the key reads down.
    bool expected = false;
};

struct OrderCase
{
    const char* name;
    std::vector<Event> events;
};

// The button that stands for a key.
bool& buttonFor(GamepadState& state, int key)
{
    switch (key)
    {
    case up:
        return state.dpadUp;
    case down:
        return state.dpadDown;
    case space:
        return state.south;
    default:
        return state.start;
    }
}

TEST(GamepadKeySource, KeyboardAndPadsTogetherInEveryOrder)
{
    using E = Event;
    // Sampling a key uses up its latched press, so the order of events matters. In the last case
    // the first sample must clear the pad's tap as well as the keyboard's press; if the tap stayed
    // latched, the sample after keyboardUp would still read true.
    const std::vector<OrderCase> cases{
        {"a tap between two samples is seen once",
         {{E::padDown, space, 1}, {E::padUp, space, 1}, {E::sample, space, 0, true}, {E::sample, space, 0, false}}},
        {"held down for as long as the button",
         {{E::padDown, enter, 1},
          {E::sample, enter, 0, true},
          {E::sample, enter, 0, true},
          {E::padUp, enter, 1},
          {E::sample, enter, 0, false}}},
        {"held on the keyboard, let go on the pad",
         {{E::keyboardDown, up},
          {E::padDown, up, 1},
          {E::sample, up, 0, true},
          {E::padUp, up, 1},
          {E::sample, up, 0, true},
          {E::keyboardUp, up},
          {E::sample, up, 0, false}}},
        {"held on the pad, let go on the keyboard",
         {{E::padDown, up, 1},
          {E::keyboardDown, up},
          {E::sample, up, 0, true},
          {E::keyboardUp, up},
          {E::sample, up, 0, true},
          {E::padUp, up, 1},
          {E::sample, up, 0, false}}},
        {"two pads hold one key until both let go",
         {{E::padDown, down, 1},
          {E::padDown, down, 2},
          {E::padUp, down, 1},
          {E::sample, down, 0, true},
          {E::padDown, down, 1},
          {E::padUp, down, 2},
          {E::sample, down, 0, true},
          {E::padUp, down, 1},
          {E::sample, down, 0, false}}},
        {"two pads at once, each with its own keys",
         {{E::padDown, enter, 1},
          {E::padDown, space, 2},
          {E::sample, enter, 0, true},
          {E::sample, space, 0, true},
          {E::padGone, 0, 1},
          {E::sample, enter, 0, false},
          {E::sample, space, 0, true}}},
        {"a pad that is gone lets go of its keys",
         {{E::padDown, space, 1},
          {E::padDown, down, 1},
          {E::sample, space, 0, true},
          {E::sample, down, 0, true},
          {E::padGone, 0, 1},
          {E::sample, space, 0, false},
          {E::sample, down, 0, false}}},
        {"a pad gone between two samples still gave its press",
         {{E::padDown, space, 3}, {E::padGone, 0, 3}, {E::sample, space, 0, true}, {E::sample, space, 0, false}}},
        {"one sample uses up the taps of keyboard and pad alike",
         {{E::keyboardDown, space},
          {E::padDown, space, 1},
          {E::padUp, space, 1},
          {E::sample, space, 0, true},
          {E::keyboardUp, space},
          {E::sample, space, 0, false}}},
    };
    for (const OrderCase& orderCase : cases)
    {
        // New sources for each case, so no held key or latched press carries over. The keyboard is
        // declared first because the pad source is built on it and must go before it.
        HeadlessKeySource keyboard;
        GamepadKeySource keys(keyboard);
        // The last state of each pad. An event changes one button, but padChanged is given the
        // full state, so the pad's other buttons have to be remembered here.
        std::map<int, GamepadState> pads;
        for (std::size_t index = 0; index < orderCase.events.size(); ++index)
        {
            const Event& event = orderCase.events[index];
            switch (event.kind)
            {
            case Event::keyboardDown:
                keyboard.press(event.key);
                break;
            case Event::keyboardUp:
                keyboard.release(event.key);
                break;
            case Event::padDown:
            case Event::padUp:
                // A pad seen for the first time gets a default state from the map; the comparison
                // is true for a press and false for a release.
                buttonFor(pads[event.pad], event.key) = event.kind == Event::padDown;
                keys.padChanged(event.pad, pads[event.pad]);
                break;
            case Event::padGone:
                // Forgets the buttons too, so the same number would start again with nothing held.
                pads.erase(event.pad);
                keys.padRemoved(event.pad);
                break;
            case Event::sample:
                // Asks for one key only and takes that key's latch with it, so a second sample of
                // a tap reads false.
                EXPECT_EQ(keys.sample(event.key), event.expected) << orderCase.name << ", event " << index;
                break;
            }
        }
    }
}

// The stick through the keyboard controller, one tick per value: each push past half way moves
// the bartender one counter, a stick wobbling about the middle or about half way none.
TEST(GamepadKeySource, EachPushOfTheStickIsOnePressOfTheArrow)
{
    HeadlessKeySource keyboard;
    GamepadKeySource keys(keyboard);
    // The controller finds its keys through this service, so it has to be installed before the
    // first update.
    ScopedService<KeySource> installed(keys);
    KeyboardController controller;
    // The first update of a new controller is discarded; without it the first value of the list
    // would be lost.
    controller.update();

    const std::vector<float> ticks{0.1f, -0.2f, 0.3f, 0.6f, 0.45f, 0.55f, 0.4f, 0.1f, 0.8f, 1.0f, 0.0f, -0.9f};
    // 0.6 presses, and 0.45, 0.55 and 0.4 stay above the release point, so they give no new pulse.
    // 0.1 lets go, which allows 0.8 to press again; -0.9 presses up, hence -1.
    const std::vector<int> expectedPulses{0, 0, 0, +1, 0, 0, 0, 0, +1, 0, 0, -1};
    std::vector<int> pulses;
    for (float value : ticks)
    {
        GamepadState state;
        state.stickY = value;
        // The pad's state goes in before the update, so each value is seen in its own tick.
        keys.padChanged(0, state);
        controller.update();
        pulses.push_back(controller.pressY);
    }
    EXPECT_EQ(pulses, expectedPulses);
}
}
