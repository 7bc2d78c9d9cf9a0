/*
 * Finds presses by comparing the held states with those of the last update that was not locked
 * out.
 */
#include "platform/PointerController.h"

PointerController::PointerController() : InputController(true)
{
    reset();
}

void PointerController::reset()
{
    InputController::reset();
    prevFire = 0;
    prevStart = 0;
}

void PointerController::update()
{
    // prevFire and prevStart freeze during the lock-out, so a button up before it and still held
    // after it counts as a new press.
    if (lockOut > 0)
    {
        --lockOut;
        return;
    }
    lockOut = 0;
    firePressed = (prevFire == 0 && fireHeld != 0) ? 1 : 0;
    startPressed = (prevStart == 0 && startHeld != 0) ? 1 : 0;
    prevFire = fireHeld;
    prevStart = startHeld;
}
