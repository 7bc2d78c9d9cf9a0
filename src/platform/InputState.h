#pragma once

#include "platform/KeyboardController.h"
#include "platform/PointerController.h"

// The input of one game: the keyboard, which drives the bartender and the intro and game-over
// screens, and the pointer, which the window feeds from its mouse messages. The engine samples
// both once per tick.
struct InputState
{
    KeyboardController keyboardController;
    PointerController pointerController;
};
