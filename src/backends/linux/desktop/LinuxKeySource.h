#pragma once

#include "platform/KeySource.h"
#include "platform/KeyStateTable.h"

// The keyboard as the window's key events leave it. Before the window has seen any key (the
// start-up wait for a released Enter), the keyboard's physical state is asked instead, so a
// program started by pressing Enter waits for its release.
class LinuxKeySource : public KeySource
{
public:
    bool sample(int virtualKey) override;

    // From the window's key events and focus changes.
    void press(int virtualKey);
    void release(int virtualKey);
    void releaseAll() { keys.releaseAll(); }
    bool isDown(int virtualKey) const { return keys.isDown(virtualKey); }
    // From then on the key events are the only source.
    void windowCreated() { eventsOnly = true; }

private:
    KeyStateTable keys;
    bool eventsOnly = false;
};

// The Windows virtual-key code of a GDK key value, or 0 for a key the program does not read.
int virtualKeyOf(unsigned gdkKeyValue);
