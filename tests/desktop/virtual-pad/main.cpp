// The Linux program with one more game controller: a virtual one of SDL's, driven by the lines a
// test writes into the named pipe given in SANDOLIN_VIRTUAL_PAD, so that the program can be
// played with a controller on a machine that has none. The lines:
//   attach                plugs the controller in
//   detach                pulls it out
//   press BUTTON          BUTTON goes down (SDL's names: a, start, dpup, dpdown, ...)
//   release BUTTON        and up
//   axis AXIS VALUE       an axis (leftx, lefty, ...) at VALUE, from -32768 to 32767
// Each change is waited for until the program has read it, so that the program reads every
// change a test makes, in the order made, one at a time.
#include <SDL.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app/Program.h"
#include "backends/linux/desktop/LinuxPlatform.h"

namespace
{
using namespace std::chrono_literals;

// Until the program's own reading of the controllers shows the change.
template <class Shown>
void waitUntilRead(Shown shown)
{
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!shown() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(2ms);
}

// On a thread of its own: SDL's virtual controllers may be driven from any thread.
void drive(const std::string& pipe)
{
    std::ifstream commands(pipe);
    SDL_Joystick* pad = nullptr;
    for (std::string line; std::getline(commands, line);)
    {
        std::istringstream words(line);
        std::string command;
        std::string name;
        int value = 0;
        words >> command >> name >> value;
        if (command == "attach" && pad == nullptr)
        {
            const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                        SDL_CONTROLLER_BUTTON_MAX, 0);
            pad = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
        }
        else if (command == "detach" && pad != nullptr)
        {
            const SDL_JoystickID id = SDL_JoystickInstanceID(pad);
            SDL_JoystickClose(pad);
            pad = nullptr;
            for (int index = 0; index < SDL_NumJoysticks(); ++index)
                if (SDL_JoystickGetDeviceInstanceID(index) == id)
                    SDL_JoystickDetachVirtual(index);
        }
        else if ((command == "press" || command == "release") && pad != nullptr)
        {
            const int button = SDL_GameControllerGetButtonFromString(name.c_str());
            const Uint8 down = command == "press" ? 1 : 0;
            SDL_JoystickSetVirtualButton(pad, button, down);
            waitUntilRead([&] { return SDL_JoystickGetButton(pad, button) == down; });
        }
        else if (command == "axis" && pad != nullptr)
        {
            const int axis = SDL_GameControllerGetAxisFromString(name.c_str());
            SDL_JoystickSetVirtualAxis(pad, axis, static_cast<Sint16>(value));
            waitUntilRead([&] { return SDL_JoystickGetAxis(pad, axis) == value; });
        }
    }
}
}

int main(int argc, char** argv)
{
    if (!gtk_init_check(&argc, &argv))
        return 1;
    LinuxPlatform platform;
    if (const char* pipe = std::getenv("SANDOLIN_VIRTUAL_PAD"))
        std::thread(drive, std::string(pipe)).detach();
    return runProgram();
}
