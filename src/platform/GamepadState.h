#pragma once

// What the game reads of one game controller at one moment, in the terms every platform's
// controller interface can give: the d-pad, the south face button (A on Xbox pads, cross on
// PlayStation pads), the start button and the left stick.
struct GamepadState
{
    bool dpadUp = false;
    bool dpadDown = false;
    bool dpadLeft = false;
    bool dpadRight = false;
    bool south = false;
    bool start = false;
    // The left stick, each axis from -1 to +1: negative is left and up, as on the screen.
    float stickX = 0.0f;
    float stickY = 0.0f;
};
