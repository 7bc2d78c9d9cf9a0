#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/SettingsBackend.h"

// How long a test waits for what it expects: generous, since a sanitized program on a loaded
// machine is slow, and only a failing test waits this long.
inline constexpr std::chrono::milliseconds patience = std::chrono::seconds(60);

// A picture as 0x00RRGGBB words, row by row.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    Picture crop(int x, int y, int cropWidth, int cropHeight) const;
    bool operator==(const Picture&) const = default;
};

// A PNG file as a picture; empty when it cannot be read.
Picture readPng(const std::filesystem::path& file);

// The frames the headless program draws after the given ticks, with no input at all.
std::vector<Picture> headlessFrames(const std::vector<std::uint32_t>& ticks, const std::string& script = "");

// A child process, killed when it is dropped.
class ChildProcess
{
public:
    ChildProcess() = default;
    ChildProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                 const std::filesystem::path& output = "/dev/null");
    ~ChildProcess();
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;

    bool running();
    // The exit status, or nothing when it has not ended within the time (or was killed by a signal).
    std::optional<int> waitForExit(std::chrono::milliseconds limit);
    void kill();
    pid_t id() const { return pid; }

private:
    pid_t pid = -1;
    std::optional<int> status;
};

// A desktop of its own for one test: a virtual X server with the Openbox window manager (started
// by tests/support/x-session.sh, as for the wine tests), a home with its own settings directory,
// and the program started as a user starts it, its sound going to a file and its web pages to a
// stand-in xdg-open that writes them down.
class DesktopSession
{
public:
    explicit DesktopSession(int screenWidth = 1024, int screenHeight = 768);
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    bool ready() const { return display >= 0; }

    void writeSetting(const std::string& name, const SettingsValue& value);
    std::optional<SettingsValue> readSetting(const std::string& name);

    // Starts the program (or another build of it) with these environment variables added; true
    // once its window is shown and active (within the time given).
    bool startProgram(const std::vector<std::string>& environment = {}, std::chrono::milliseconds limit = patience,
                      const std::string& program = SANDOLIN_PROGRAM);
    ChildProcess& program() { return game; }

    // The whole screen, and the client area of the program's window below its menu bar.
    Picture screenshot();
    Picture clientArea();
    // Outer position and size of the program's top-level X window.
    bool windowGeometry(int& x, int& y, int& width, int& height);

    // xdotool with these arguments; its standard output.
    std::string xdotool(const std::vector<std::string>& arguments);
    void keys(const std::vector<std::string>& names, std::chrono::milliseconds gap = std::chrono::milliseconds(150));
    void clickAt(int screenX, int screenY);
    // Asks the window manager to maximize the program's window, as its maximize button does.
    void maximizeProgramWindow();

    // The recorded sound as interleaved stereo floats.
    std::vector<float> recordedSound();
    // What the stand-in xdg-open was given, one address a line.
    std::vector<std::string> openedAddresses();

    std::string displayName() const { return ":" + std::to_string(display); }
    const std::filesystem::path& home() const { return root; }

private:
    unsigned long programWindow();

    int display = -1;
    std::filesystem::path root;
    ChildProcess session;
    ChildProcess game;
    void* connection = nullptr;
};

// The environment of this process with the given NAME=VALUE variables set.
std::vector<std::string> environmentWith(const std::vector<std::string>& settings);

// For a real interval only, such as how long a key is held: everything else is waited for.
void pause(std::chrono::milliseconds time);

// Asks again and again until the condition holds or the time is up; true when it held.
template <class Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds limit = patience)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        pause(std::chrono::milliseconds(20));
    }
    return true;
}
