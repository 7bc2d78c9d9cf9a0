#pragma once

#include <map>

// The state of the keyboard as key-down and key-up events leave it, read the way the program
// polls keys: a sample reports a key down when it is down now or was pressed at any time since
// the previous sample of that key, so a tap shorter than the polling interval is still seen once.
// Platforms whose keyboard reports events rather than answering polls keep one of these.
class KeyStateTable
{
public:
    // A press of a key that is already down (auto-repeat) changes nothing.
    void press(int virtualKey);
    void release(int virtualKey);
    // Every key goes up, as when the window loses the keyboard; presses not yet sampled stay seen.
    void releaseAll();
    bool sample(int virtualKey);
    // Down now; unlike a sample, asking changes nothing.
    bool isDown(int virtualKey) const
    {
        const auto found = keys.find(virtualKey);
        return found != keys.end() && found->second.down;
    }

private:
    struct KeyState
    {
        bool down = false;
        bool pressedSinceSample = false;
    };

    std::map<int, KeyState> keys;
};
