#pragma once

#include <cstdint>

// Input as the game sees it during one tick: held directions, one-tick press pulses, and held and
// pressed flags for fire and start. update samples the device once per tick; the game objects read
// the fields during that tick. A sprite can be driven by any controller.
class InputController
{
public:
    virtual ~InputController() = default;
    virtual void update() = 0;

    // Forgets all input; the next update only discards what it reads, so that a press latched
    // before a scene switch cannot act after it.
    void reset();

    // A pointer-driven sprite takes its position from pointerX/pointerY instead of moving.
    bool isPointer = false;
    std::int32_t fireHeld = 0;
    std::int32_t firePressed = 0;
    std::int32_t startHeld = 0;
    std::int32_t startPressed = 0;
    // -1 up or left, 0 none, +1 down or right.
    std::int32_t dirY = 0;
    std::int32_t dirX = 0;
    // The arrow that went down in this tick, same signs as dirX/dirY.
    std::int32_t pressY = 0;
    std::int32_t pressX = 0;
    std::uint16_t pointerX = 0;
    std::uint16_t pointerY = 0;
    // Coming updates that only discard input.
    std::int32_t lockOut = 1;

protected:
    explicit InputController(bool pointer) : isPointer(pointer) {}
    InputController(const InputController&) = delete;
    InputController& operator=(const InputController&) = delete;
};
