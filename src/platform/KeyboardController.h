#pragma once

#include <array>
#include <cstdint>

#include "platform/InputController.h"
#include "platform/KeyHoldBack.h"

class KeyboardController;

// The six keys as one sample reads them.
struct KeySample
{
    bool right = false;
    bool down = false;
    bool left = false;
    bool up = false;
    bool space = false;
    bool enter = false;
};

// Where the keyboard takes its samples from, when not straight from the installed KeySource: a
// game that is recorded or played back reads them through the one place that sees everything it
// reads.
class KeySampler
{
public:
    virtual ~KeySampler() = default;
    virtual KeySample sampleKeys(KeyboardController& keyboard) = 0;
};

// The arrows, space (fire) and Enter (start), polled through the installed KeySource. Of two
// opposite arrows held together, the one pressed more recently wins; when it is released, the
// other takes over again.
class KeyboardController : public InputController
{
public:
    KeyboardController();

    void update() override;
    void reset();
    // The key's sample as the game may see it: a key held back reads as up (KeyHoldBack).
    bool sample(int virtualKey);
    // The six keys in the order right, down, left, up, space, Enter, each through sample, so that
    // each key's pressed-since-last-sample latch is consumed once per tick.
    KeySample sampleKeys();
    // After a menu: keys down now are held back until they have been released.
    void holdBackDownKeys();

    // Whether the game's window is the foreground window; the message pump refreshes it on every
    // pass. While it is false the keyboard is not read at all and keeps its last sample.
    bool windowInForeground = true;
    // Null reads the keys with sampleKeys.
    KeySampler* sampler = nullptr;

    // The arrows now held, most recently pressed first; 0 marks the empty slots at the end.
    std::array<std::int32_t, 4> keyOrder{};
    std::int32_t prevRight = 0;
    std::int32_t prevDown = 0;
    std::int32_t prevLeft = 0;
    std::int32_t prevUp = 0;

private:
    KeyHoldBack heldBack;

    KeySample nextSample();
    void pushKey(std::int32_t key);
    void removeKey(std::int32_t key);
    std::int32_t rank(std::int32_t key) const;
};
