#pragma once

#include <array>
#include <cstdint>

#include <windows.h>
#include <xinput.h>

#include "platform/GamepadState.h"

class GamepadKeySource;

// The game controllers through XInput, loaded by name from the system folder (xinput1_4, else
// xinput9_1_0) so that the program does not import it: without the library, or without a
// controller, the keyboard alone plays. The controllers are read on the main thread by a thread
// timer, which the window's message pump serves on every pass of the main loop; a slot without a
// controller is looked at again only now and then, as XInput is slow to answer for an empty one.
class Win32Gamepads
{
public:
    explicit Win32Gamepads(GamepadKeySource& keys);
    ~Win32Gamepads();
    Win32Gamepads(const Win32Gamepads&) = delete;
    Win32Gamepads& operator=(const Win32Gamepads&) = delete;

    // Whether an XInput library was found.
    bool available() const { return getState != nullptr; }
    // Every slot that is due, at the system's millisecond count `now`.
    void poll(DWORD now);

private:
    static void CALLBACK timerTicked(HWND, UINT, UINT_PTR, DWORD now);

    using GetStateFunction = DWORD(WINAPI*)(DWORD, XINPUT_STATE*);

    struct Slot
    {
        bool connected = false;
        DWORD lastLook = 0;
        bool lookedAt = false;
    };

    GamepadKeySource& keys;
    HMODULE library = nullptr;
    GetStateFunction getState = nullptr;
    std::array<Slot, XUSER_MAX_COUNT> slots{};
    UINT_PTR timer = 0;
};

// What an XInput controller's state is to the game.
GamepadState gamepadStateOf(const XINPUT_GAMEPAD& pad);
