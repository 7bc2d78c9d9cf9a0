#include "backends/linux/desktop/SdlGamepads.h"

#include "platform/GamepadKeySource.h"

namespace
{
// How often the main context looks for controller events; the window's event pass runs once a
// game tick, so every pass finds them due.
constexpr guint pollIntervalMs = 10;

float axisValue(int value)
{
    return value < 0 ? static_cast<float>(value) / 32768.0f : static_cast<float>(value) / 32767.0f;
}
}

SdlGamepads::SdlGamepads(GamepadKeySource& keys) : keys(keys)
{
    // The south button is the one at the bottom whatever its label: on Nintendo's controllers
    // that is B.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return;
    started = true;
    source = g_timeout_add(
        pollIntervalMs,
        +[](gpointer self) -> gboolean {
            static_cast<SdlGamepads*>(self)->poll();
            return G_SOURCE_CONTINUE;
        },
        this);
}

SdlGamepads::~SdlGamepads()
{
    if (!started)
        return;
    g_source_remove(source);
    for (auto& [id, pad] : pads)
        SDL_GameControllerClose(pad.controller);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlGamepads::poll()
{
    // The controllers are read once a pass, so that one pass sees one state of them.
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1)
    {
        switch (event.type)
        {
        // The controllers there at the start arrive this way too.
        case SDL_CONTROLLERDEVICEADDED:
            open(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            close(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            button(event.cbutton.which, event.cbutton.button, event.cbutton.state == SDL_PRESSED);
            break;
        case SDL_CONTROLLERAXISMOTION:
            axis(event.caxis.which, event.caxis.axis, event.caxis.value);
            break;
        default:
            break;
        }
    }
}

void SdlGamepads::open(int deviceIndex)
{
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0 || pads.contains(id))
        return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr)
        return;
    pads[id] = Pad{controller, GamepadState{}};
}

void SdlGamepads::close(SDL_JoystickID id)
{
    auto found = pads.find(id);
    if (found == pads.end())
        return;
    SDL_GameControllerClose(found->second.controller);
    pads.erase(found);
    keys.padRemoved(id);
}

// Each change is handed on as it comes, so that a press and its release within one pass are
// both seen.
void SdlGamepads::button(SDL_JoystickID id, int button, bool down)
{
    auto found = pads.find(id);
    if (found == pads.end())
        return;
    GamepadState& state = found->second.state;
    switch (button)
    {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        state.dpadUp = down;
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        state.dpadDown = down;
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        state.dpadLeft = down;
        break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        state.dpadRight = down;
        break;
    case SDL_CONTROLLER_BUTTON_A:
        state.south = down;
        break;
    case SDL_CONTROLLER_BUTTON_START:
        state.start = down;
        break;
    default:
        return;
    }
    keys.padChanged(id, state);
}

void SdlGamepads::axis(SDL_JoystickID id, int axis, int value)
{
    auto found = pads.find(id);
    if (found == pads.end())
        return;
    GamepadState& state = found->second.state;
    if (axis == SDL_CONTROLLER_AXIS_LEFTX)
        state.stickX = axisValue(value);
    else if (axis == SDL_CONTROLLER_AXIS_LEFTY)
        state.stickY = axisValue(value);
    else
        return;
    keys.padChanged(id, state);
}
