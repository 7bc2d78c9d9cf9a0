#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "DesktopSession.h"

// A Wayland desktop for one test: weston on its X11 backend, filling a virtual X server of its
// own, and the program started on it (GDK_BACKEND=wayland) with the settings, sound and browser of
// the underlying desktop session. xdotool's keys and clicks go to weston's window, which hands
// them to the program. The program's window is no X window: it is found on the screen by the
// frame it shows.
class WaylandSession
{
public:
    WaylandSession();
    ~WaylandSession();

    bool ready() const { return compositorUp; }
    DesktopSession& desktop() { return x11; }

    // Starts the program; true once one of the frames shows on the screen (its place is kept).
    bool startProgram(const std::vector<Picture>& frames, std::chrono::milliseconds limit = patience);
    ChildProcess& program() { return game; }
    // Where one of the frames shows on the screen now, and its top left corner.
    bool findFrame(const std::vector<Picture>& frames, int& x, int& y);
    // The frame's area, at the place found last.
    Picture frameArea(int width, int height, int dx = 0, int dy = 0);
    int frameX() const { return left; }
    int frameY() const { return top; }

    // A Wayland client of the same compositor, such as another window taking the focus.
    ChildProcess startClient(const std::vector<std::string>& arguments);

private:
    std::vector<std::string> programEnvironment() const;

    DesktopSession x11{1280, 800};
    ChildProcess compositor;
    ChildProcess game;
    bool compositorUp = false;
    int left = -1;
    int top = -1;
};
