#include "backends/win32/Win32Gamepads.h"

#include "platform/GamepadKeySource.h"

namespace
{
// The main loop passes once a game tick; at this interval every pass finds the timer due.
constexpr UINT pollIntervalMs = 10;
// How often a slot without a controller is asked whether one was plugged in.
constexpr DWORD emptySlotIntervalMs = 1000;

// The one instance the thread timer serves: a thread timer's procedure has no place for it.
Win32Gamepads* served = nullptr;

float axisValue(SHORT value)
{
    return value < 0 ? static_cast<float>(value) / 32768.0f : static_cast<float>(value) / 32767.0f;
}
}

GamepadState gamepadStateOf(const XINPUT_GAMEPAD& pad)
{
    GamepadState state;
    state.dpadUp = (pad.wButtons & XINPUT_GAMEPAD_DPAD_UP) != 0;
    state.dpadDown = (pad.wButtons & XINPUT_GAMEPAD_DPAD_DOWN) != 0;
    state.dpadLeft = (pad.wButtons & XINPUT_GAMEPAD_DPAD_LEFT) != 0;
    state.dpadRight = (pad.wButtons & XINPUT_GAMEPAD_DPAD_RIGHT) != 0;
    state.south = (pad.wButtons & XINPUT_GAMEPAD_A) != 0;
    state.start = (pad.wButtons & XINPUT_GAMEPAD_START) != 0;
    state.stickX = axisValue(pad.sThumbLX);
    // XInput's stick is positive upwards, the game's directions downwards.
    state.stickY = -axisValue(pad.sThumbLY);
    return state;
}

Win32Gamepads::Win32Gamepads(GamepadKeySource& keys) : keys(keys)
{
    for (const char* name : {"xinput1_4.dll", "xinput9_1_0.dll"})
    {
        library = LoadLibraryExA(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (library != nullptr)
            break;
    }
    if (library == nullptr)
        return;
    getState = reinterpret_cast<GetStateFunction>(reinterpret_cast<void*>(GetProcAddress(library, "XInputGetState")));
    if (getState == nullptr)
        return;
    served = this;
    timer = SetTimer(nullptr, 0, pollIntervalMs, timerTicked);
}

Win32Gamepads::~Win32Gamepads()
{
    if (timer != 0)
        KillTimer(nullptr, timer);
    if (served == this)
        served = nullptr;
    if (library != nullptr)
        FreeLibrary(library);
}

void CALLBACK Win32Gamepads::timerTicked(HWND, UINT, UINT_PTR, DWORD now)
{
    if (served != nullptr)
        served->poll(now);
}

void Win32Gamepads::poll(DWORD now)
{
    if (getState == nullptr)
        return;
    for (DWORD index = 0; index < slots.size(); ++index)
    {
        Slot& slot = slots[index];
        if (!slot.connected && slot.lookedAt && now - slot.lastLook < emptySlotIntervalMs)
            continue;
        slot.lookedAt = true;
        slot.lastLook = now;
        XINPUT_STATE state{};
        const bool connected = getState(index, &state) == ERROR_SUCCESS;
        if (connected)
            keys.padChanged(static_cast<int>(index), gamepadStateOf(state.Gamepad));
        else if (slot.connected)
            keys.padRemoved(static_cast<int>(index));
        slot.connected = connected;
    }
}
