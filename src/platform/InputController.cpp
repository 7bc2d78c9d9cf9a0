/*
 * Clears the sampled input and sets lockOut; isPointer alone survives a reset.
 */
#include "platform/InputController.h"

void InputController::reset()
{
    fireHeld = 0;
    firePressed = 0;
    startHeld = 0;
    startPressed = 0;
    dirX = 0;
    dirY = 0;
    pressX = 0;
    pressY = 0;
    pointerX = 0;
    pointerY = 0;
    lockOut = 1;
}
