#pragma once

#include <cstdint>

#include "platform/InputController.h"

// The mouse: the window sets fireHeld from the left button, startHeld from the right one and
// pointerX/pointerY from the position; update turns the held states into one-tick press pulses.
class PointerController : public InputController
{
public:
    PointerController();

    void update() override;
    void reset();

    std::int32_t prevFire = 0;
    std::int32_t prevStart = 0;
};
