#include "WaylandSession.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

namespace
{
using namespace std::chrono_literals;

const char* const socketName = "sandolin-wayland";

bool matchesAt(const Picture& screen, const Picture& frame, int x, int y)
{
    if (screen.at(x, y) != frame.at(0, 0) ||
        screen.at(x + frame.width - 1, y + frame.height - 1) != frame.at(frame.width - 1, frame.height - 1))
        return false;
    return screen.crop(x, y, frame.width, frame.height) == frame;
}
}

WaylandSession::WaylandSession()
{
    if (!x11.ready())
        return;
    const std::filesystem::path runtime = x11.home() / "runtime";
    std::filesystem::create_directories(runtime);
    chmod(runtime.c_str(), 0700);
    // Up once its socket is there and its window is shown; the keyboard then goes to that window.
    // Now and then (about one start in three under AddressSanitizer, never in a loop of plain
    // starts) weston logs a normal start-up but its window never shows on the virtual screen;
    // a new compositor then comes up in a second or two, so a start that shows nothing within a
    // third of the patience is given up and made again.
    std::string window;
    for (int attempt = 0; attempt < 3 && window.empty(); ++attempt)
    {
        compositor.kill();
        std::filesystem::remove(runtime / socketName);
        compositor =
            ChildProcess({"weston", "--backend=x11-backend.so", "--use-pixman", "--width=1280", "--height=800",
                          std::string("--socket=") + socketName, "--idle-time=0"},
                         environmentWith({"DISPLAY=" + x11.displayName(), "XDG_RUNTIME_DIR=" + runtime.string()}),
                         x11.home() / ("weston-" + std::to_string(attempt) + ".log"));
        const auto deadline = std::chrono::steady_clock::now() + patience / 3;
        while (std::chrono::steady_clock::now() < deadline && compositor.running())
        {
            if (std::filesystem::exists(runtime / socketName))
            {
                window = x11.xdotool({"search", "--onlyvisible", "--class", "weston"});
                if (!window.empty())
                    break;
            }
            pause(50ms);
        }
    }
    if (window.empty())
        return;
    x11.xdotool({"windowactivate", "--sync", window.substr(0, window.find('\n'))});
    // The compositor draws the pointer into the picture: it waits in a corner, off any frame.
    x11.xdotool({"mousemove", "2", "790"});
    compositorUp = true;
}

WaylandSession::~WaylandSession()
{
    game.kill();
    compositor.kill();
}

std::vector<std::string> WaylandSession::programEnvironment() const
{
    const char* path = std::getenv("PATH");
    return environmentWith({
        "WAYLAND_DISPLAY=" + std::string(socketName),
        "XDG_RUNTIME_DIR=" + (x11.home() / "runtime").string(),
        "GDK_BACKEND=wayland",
        "XDG_CONFIG_HOME=" + (x11.home() / "config").string(),
        "PATH=" + (x11.home() / "bin").string() + ":" + (path != nullptr ? path : "/usr/bin:/bin"),
        "SDL_AUDIODRIVER=disk",
        "SDL_DISKAUDIOFILE=" + (x11.home() / "sound.raw").string(),
        "NO_AT_BRIDGE=1",
        "LSAN_OPTIONS=suppressions=" SANDOLIN_SOURCE_DIR "/tests/desktop/lsan-gtk.supp:print_suppressions=0",
    });
}

bool WaylandSession::startProgram(const std::vector<Picture>& frames, std::chrono::milliseconds limit)
{
    game = ChildProcess({SANDOLIN_PROGRAM}, programEnvironment(), x11.home() / "program.log");
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline && game.running())
    {
        int x = 0, y = 0;
        if (findFrame(frames, x, y))
            return true;
        pause(100ms);
    }
    return false;
}

bool WaylandSession::findFrame(const std::vector<Picture>& frames, int& x, int& y)
{
    const Picture screen = x11.screenshot();
    for (const Picture& frame : frames)
    {
        if (frame.pixels.empty())
            continue;
        for (int row = 0; row + frame.height <= screen.height; ++row)
            for (int column = 0; column + frame.width <= screen.width; ++column)
                if (matchesAt(screen, frame, column, row))
                {
                    x = left = column;
                    y = top = row;
                    return true;
                }
    }
    return false;
}

Picture WaylandSession::frameArea(int width, int height, int dx, int dy)
{
    return x11.screenshot().crop(left + dx, top + dy, width, height);
}

ChildProcess WaylandSession::startClient(const std::vector<std::string>& arguments)
{
    return ChildProcess(arguments, programEnvironment(), x11.home() / "client.log");
}
