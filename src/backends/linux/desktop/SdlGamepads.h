#pragma once

#include <SDL.h>
#include <glib.h>

#include <map>

#include "platform/GamepadState.h"

class GamepadKeySource;

// The game controllers through SDL2's game controller interface, which knows the buttons of
// common controllers from the mapping database SDL ships. A controller plugged in while the
// program runs is used at once; one pulled out lets go of its keys.
//
// SDL's controller events are taken on the main thread in the window's event pass: a GLib source
// on the default main context, dispatched with the window's own events.
class SdlGamepads
{
public:
    explicit SdlGamepads(GamepadKeySource& keys);
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // Every controller event SDL has for the program.
    void poll();

private:
    struct Pad
    {
        SDL_GameController* controller;
        GamepadState state;
    };

    void open(int deviceIndex);
    void close(SDL_JoystickID id);
    void button(SDL_JoystickID id, int button, bool down);
    void axis(SDL_JoystickID id, int axis, int value);

    GamepadKeySource& keys;
    std::map<SDL_JoystickID, Pad> pads;
    bool started = false;
    guint source = 0;
};
