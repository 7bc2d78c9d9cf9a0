/*
 * Runs programs as child processes on a private X display and looks at the outcome through
 * screenshots, window queries, settings files and logs. A session makes a temporary folder, starts
 * the display server script and reads the display number from its log. The game is then started
 * with an environment that points its settings, sound and web opener into that folder. Most
 * questions about windows go through the xdotool program, while pixels and geometry come over an
 * Xlib connection held for the life of the session. Little is signalled back directly, so callers
 * poll with waitUntil until the expected state shows.
 */
#include "DesktopSession.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <thread>

#include "app/StartupSettings.h"
#include "online/SettingsFileBackend.h"

extern char** environ;

namespace
{
using namespace std::chrono_literals;

// Builds the null-terminated array that posix_spawnp takes for arguments and environment. The
// pointers lead into the strings themselves, so the vector must outlive the call and stay
// unchanged until then.
std::vector<char*> pointersTo(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// A file that cannot be opened reads as an empty string, so callers can poll for a file that does
// not exist yet.
std::string readWhole(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

const std::string programKey = settingsKeyPath("Sandolin");
}

// Inherited entries whose name matches a setting are left out before the settings are appended, so
// the child does not see the old value beside the new one. Names are compared up to the first
// equals sign: with PATH=/x given, the inherited PATH goes but PATHEXT stays.
std::vector<std::string> environmentWith(const std::vector<std::string>& settings)
{
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const std::string& setting : settings)
            replaced = replaced || setting.substr(0, setting.find('=')) == name;
        if (!replaced)
            result.push_back(text);
    }
    result.insert(result.end(), settings.begin(), settings.end());
    return result;
}

void pause(std::chrono::milliseconds time)
{
    std::this_thread::sleep_for(time);
}

// There is no bounds check here or in at(), so the caller must keep the rectangle inside the
// picture. In a picture 100 wide, column 100 of row 0 is index 100, which is the first pixel of
// row 1.
Picture Picture::crop(int x, int y, int cropWidth, int cropHeight) const
{
    Picture part;
    part.width = cropWidth;
    part.height = cropHeight;
    for (int row = 0; row < cropHeight; ++row)
        for (int column = 0; column < cropWidth; ++column)
            part.pixels.push_back(at(x + column, y + row));
    return part;
}

Picture readPng(const std::filesystem::path& file)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, file.c_str()) == 0)
        return {};
    // The format has to be set before PNG_IMAGE_SIZE, which works out the buffer size from it. RGB
    // gives three bytes a pixel, and the row stride of 0 below means rows without padding.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0)
        return {};
    Picture picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    // Packs three bytes into one word, the same form screenshot() yields, so the two can be
    // compared directly: 0x12, 0x34, 0x56 becomes 0x123456.
    for (std::size_t i = 0; i + 2 < bytes.size(); i += 3)
        picture.pixels.push_back(static_cast<std::uint32_t>(bytes[i]) << 16 | bytes[i + 1] << 8 | bytes[i + 2]);
    return picture;
}

// The ticks must not be empty and the last must be the highest, because the run length is taken
// from it: {60, 71} runs 72 ticks. The result has one picture for each tick in the given order,
// and an empty one where no frame could be read.
std::vector<Picture> headlessFrames(const std::vector<std::uint32_t>& ticks, const std::string& script)
{
    // The process id keeps test processes running side by side apart. Calls within one process
    // share the name, so the folder is cleared first, or a frame left from an earlier call could
    // pass for a new one.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("sandolin-frames-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::string list;
    for (std::uint32_t tick : ticks)
        list += (list.empty() ? "" : ",") + std::to_string(tick);
    // The temporary stream is closed at the end of this statement, so the script is completely
    // written before the child starts.
    std::ofstream(folder / "script") << script;
    ChildProcess sim({SANDOLIN_SIM, "--ticks", std::to_string(ticks.back() + 1), "--script",
                      (folder / "script").string(), "--frames", folder.string(), "--frame-at", list},
                     environmentWith({}));
    sim.waitForExit(2 * patience);
    std::vector<Picture> frames;
    for (std::uint32_t tick : ticks)
    {
        char name[32];
        // Must match the names the headless program gives its frames: tick 60 is looked for as
        // tick-00060.png.
        std::snprintf(name, sizeof name, "tick-%05u.png", tick);
        frames.push_back(readPng(folder / name));
    }
    std::filesystem::remove_all(folder);
    return frames;
}

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                           const std::filesystem::path& output)
{
    std::vector<std::string> argumentCopy = arguments;
    std::vector<std::string> environmentCopy = environment;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Output and errors open the same file separately, each with its own position; appending keeps
    // one from overwriting the other. It also means that what an earlier child wrote to the file
    // stays there.
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // Each child in a process group of its own, out of reach of signals meant for the tests.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    // A failed start leaves pid at -1, so running() is false and waitForExit() returns nothing at
    // once.
    if (posix_spawnp(&pid, argumentCopy[0].c_str(), &actions, &attributes, pointersTo(argumentCopy).data(),
                     pointersTo(environmentCopy).data()) != 0)
        pid = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess()
{
    kill();
}

// The source gives up its pid, or its destructor would end the child that has just been handed
// over.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept : pid(other.pid), status(other.status)
{
    other.pid = -1;
}

// The child held so far is ended before the new one is taken over. In an assignment from a freshly
// built ChildProcess, the new child has already been started by then.
ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept
{
    if (this != &other)
    {
        kill();
        pid = other.pid;
        status = other.status;
        other.pid = -1;
    }
    return *this;
}

// Asking also reaps: once the child has ended, its exit status is stored and pid is reset, because
// the system may give the number to another process. A child ended by a signal leaves status
// empty.
bool ChildProcess::running()
{
    if (pid <= 0)
        return false;
    int raw = 0;
    const pid_t ended = waitpid(pid, &raw, WNOHANG);
    if (ended == 0)
        return true;
    if (ended == pid && WIFEXITED(raw))
        status = WEXITSTATUS(raw);
    pid = -1;
    return false;
}

// The child is checked before the clock, so one that has already ended is reported even with a
// limit of zero. On a timeout the child is left running, and a later call after its end returns
// the stored status.
std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (running())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return std::nullopt;
        pause(20ms);
    }
    return status;
}

void ChildProcess::kill()
{
    // Only a child that is still ours is signalled, and only by its own process id.
    if (!running())
        return;
    // Kept aside because running() resets pid as soon as it sees the child end.
    const pid_t target = pid;
    if (target <= 0)
        return;
    ::kill(target, SIGTERM);
    // Three seconds to end in an orderly way, then SIGKILL, which cannot be caught, so the
    // blocking waitpid below is sure to return.
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    while (running() && std::chrono::steady_clock::now() < deadline)
        pause(20ms);
    if (running())
    {
        ::kill(target, SIGKILL);
        waitpid(target, nullptr, 0);
        pid = -1;
    }
}

// Each early return leaves display at -1, which is how ready() tells the caller that setup failed.
DesktopSession::DesktopSession(int screenWidth, int screenHeight)
{
    char pattern[] = "/tmp/sandolin-desktop-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return;
    root = pattern;
    std::filesystem::create_directories(root / "config");
    std::filesystem::create_directories(root / "bin");
    // The browser of this desktop writes down what it is given and returns at once.
    const std::filesystem::path opener = root / "bin" / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" << (root / "opened").string() << "\"\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);

    // The session prints its display once the window manager runs.
    const std::string size = std::to_string(screenWidth) + "x" + std::to_string(screenHeight);
    session =
        ChildProcess({SANDOLIN_SOURCE_DIR "/tests/support/x-session.sh", "--screen", size, "--logs", root.string()},
                     environmentWith({}), root / "session.log");
    std::string said;
    waitUntil([&] {
        said = readWhole(root / "session.log");
        return said.find('\n') != std::string::npos || !session.running();
    });
    // A line starting with a colon is the display; other text is taken as a failed start. The line
    // break is required so that a half-written number is not used: ":12" and a line break gives
    // 12, while ":1" alone is still incomplete.
    if (said.rfind(":", 0) != 0 || said.find('\n') == std::string::npos)
        return;
    display = std::stoi(said.substr(1));
    connection = XOpenDisplay(displayName().c_str());
    if (connection == nullptr)
        display = -1;
}

// The order matters: the game goes while its display still exists, and the connection is closed
// before the server ends, since Xlib by default exits the whole process when it loses its server.
// Setting SANDOLIN_KEEP_DESKTOP to any value keeps the folder with its logs.
DesktopSession::~DesktopSession()
{
    game.kill();
    if (connection != nullptr)
        XCloseDisplay(static_cast<Display*>(connection));
    session.kill();
    if (!root.empty() && std::getenv("SANDOLIN_KEEP_DESKTOP") == nullptr)
        std::filesystem::remove_all(root);
}

// Works on the same config folder that startProgram() hands over as XDG_CONFIG_HOME. If the key
// cannot be opened, nothing is written and nothing is reported.
void DesktopSession::writeSetting(const std::string& name, const SettingsValue& value)
{
    SettingsFileBackend files(root / "config");
    if (std::unique_ptr<SettingsKey> key = files.openKey(programKey, ""))
        key->write(name, value);
}

std::optional<SettingsValue> DesktopSession::readSetting(const std::string& name)
{
    SettingsFileBackend files(root / "config");
    std::unique_ptr<SettingsKey> key = files.openKey(programKey, "");
    return key ? key->read(name) : std::nullopt;
}

bool DesktopSession::startProgram(const std::vector<std::string>& environment, std::chrono::milliseconds limit,
                                  const std::string& program)
{
    // The session's bin folder comes first in PATH so that its xdg-open is found before a real
    // one. SDL's disk driver writes the sound to the file that recordedSound() reads.
    std::vector<std::string> settings{
        "DISPLAY=" + displayName(),
        "XDG_CONFIG_HOME=" + (root / "config").string(),
        "PATH=" + (root / "bin").string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"),
        "SDL_AUDIODRIVER=disk",
        "SDL_DISKAUDIOFILE=" + (root / "sound.raw").string(),
        "NO_AT_BRIDGE=1",
        "GDK_BACKEND=x11",
        // In a sanitizer build: what GTK and its kin keep until exit is no leak of the program.
        "LSAN_OPTIONS=suppressions=" SANDOLIN_SOURCE_DIR "/tests/desktop/lsan-gtk.supp:print_suppressions=0",
    };
    settings.insert(settings.end(), environment.begin(), environment.end());
    game = ChildProcess({program}, environmentWith(settings), root / "program.log");
    bool ended = false;
    const bool shown = waitUntil(
        [&] {
            int x = 0, y = 0, width = 0, height = 0;
            // A program that has ended also stops the wait, so an early crash fails at once and
            // not after the full limit; the flag then tells the two outcomes apart.
            ended = !game.running();
            return ended || (windowGeometry(x, y, width, height) && width > 100);
        },
        limit);
    if (!shown || ended)
        return false;
    // Keyboard focus for the game, as a click into a new window would give it.
    const std::string window = std::to_string(programWindow());
    // Activation is asked for again on each round until the window manager reports this window as
    // the active one. The line break is there because xdotool ends its answer with one.
    return waitUntil([&] {
        xdotool({"windowactivate", "--sync", window});
        return xdotool({"getactivewindow"}) == window + "\n";
    });
}

// Takes the first visible window whose whole title matches. When nothing is found the number stays
// 0, which callers treat as no window.
unsigned long DesktopSession::programWindow()
{
    std::istringstream found(xdotool({"search", "--onlyvisible", "--name", "^Sandolin$"}));
    unsigned long window = 0;
    found >> window;
    return window;
}

// The four results are written only on success.
bool DesktopSession::windowGeometry(int& x, int& y, int& width, int& height)
{
    const unsigned long window = programWindow();
    if (window == 0 || connection == nullptr)
        return false;
    auto* xDisplay = static_cast<Display*>(connection);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(xDisplay, window, &attributes) == 0 || attributes.map_state != IsViewable)
        return false;
    Window child = 0;
    // The attributes give a position relative to the parent, which may be a frame put there by the
    // window manager, so the window's origin is translated to root coordinates.
    XTranslateCoordinates(xDisplay, window, DefaultRootWindow(xDisplay), 0, 0, &x, &y, &child);
    width = attributes.width;
    height = attributes.height;
    return true;
}

Picture DesktopSession::screenshot()
{
    Picture picture;
    auto* x = static_cast<Display*>(connection);
    if (x == nullptr)
        return picture;
    XSync(x, False);
    XWindowAttributes attributes;
    XGetWindowAttributes(x, DefaultRootWindow(x), &attributes);
    XImage* image = XGetImage(x, DefaultRootWindow(x), 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return picture;
    picture.width = attributes.width;
    picture.height = attributes.height;
    // The mask drops whatever lies above the 24 colour bits, which would otherwise make equal
    // colours compare as different from those of a PNG.
    for (int row = 0; row < picture.height; ++row)
        for (int column = 0; column < picture.width; ++column)
            picture.pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, column, row)) & 0xFFFFFF);
    XDestroyImage(image);
    return picture;
}

// The menu bar is the only thing above the client area, and the client area is the frame's
// height: what lies below the menu bar is the bottom of the window.
Picture DesktopSession::clientArea()
{
    int x = 0, y = 0, width = 0, height = 0;
    if (!windowGeometry(x, y, width, height))
        return {};
    const Picture screen = screenshot();
    const int clientHeight = 263;
    // Guards crop(), which does not check its range. A failed screenshot has width 0 and is turned
    // away here too.
    if (height < clientHeight || x < 0 || y < 0 || x + width > screen.width || y + height > screen.height)
        return {};
    // For a window at y 50 with height 290 the crop starts at 50 + 290 - 263 = 77, leaving out the
    // 27 rows above the client area.
    return screen.crop(x, y + height - clientHeight, width, clientHeight);
}

std::string DesktopSession::xdotool(const std::vector<std::string>& arguments)
{
    std::vector<std::string> command{"xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const std::filesystem::path output = root / "xdotool.out";
    // Children append to their output file, so without this the answer would begin with that of
    // the previous call.
    std::filesystem::remove(output);
    ChildProcess tool(command, environmentWith({"DISPLAY=" + displayName()}), output);
    tool.waitForExit(patience);
    return readWhole(output);
}

void DesktopSession::keys(const std::vector<std::string>& names, std::chrono::milliseconds gap)
{
    for (const std::string& name : names)
    {
        xdotool({"key", name});
        pause(gap);
    }
}

// Move and click go in one xdotool run, so the pointer is in place when the button is pressed.
void DesktopSession::clickAt(int screenX, int screenY)
{
    xdotool({"mousemove", std::to_string(screenX), std::to_string(screenY), "click", "1"});
}

// Sends the request to the root window, where the window manager listens for it. XFlush only sends
// it off, so a caller has to wait for the new size to show.
void DesktopSession::maximizeProgramWindow()
{
    auto* x = static_cast<Display*>(connection);
    const unsigned long window = programWindow();
    if (x == nullptr || window == 0)
        return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1; // add
    event.xclient.data.l[1] = static_cast<long>(XInternAtom(x, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    event.xclient.data.l[2] = static_cast<long>(XInternAtom(x, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    event.xclient.data.l[3] = 1; // a normal application
    XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(x);
}

std::vector<float> DesktopSession::recordedSound()
{
    const std::string bytes = readWhole(root / "sound.raw");
    // The division drops an incomplete last sample, as when the file is read during a write: 10
    // bytes give 2 floats, and 8 bytes are copied.
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

std::vector<std::string> DesktopSession::openedAddresses()
{
    std::vector<std::string> lines;
    std::istringstream in(readWhole(root / "opened"));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
