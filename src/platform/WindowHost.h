#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/MenuItemData.h"

class MenuHost;

struct WindowSize
{
    int width = 0;
    int height = 0;
};

struct WindowPoint
{
    int x = 0;
    int y = 0;
};

// How the screen shows the program: in the desktop's own mode with the window among the others,
// or in the program's full-screen mode.
enum class ScreenMode
{
    windowed,
    fullScreen,
};

// Mouse buttons as a window reports them with a pointer movement.
namespace PointerButton
{
inline constexpr unsigned left = 1;
inline constexpr unsigned right = 2;
inline constexpr unsigned middle = 16;
}

// What the platform's window tells the game window while messages are dispatched (and, for
// paintRequested, while a repaint is forced). Every call comes on the main thread.
class WindowEvents
{
public:
    virtual ~WindowEvents() = default;
    // A menu item (control null) or a push button (control = the button's token) was chosen.
    virtual void commandMessage(std::uint16_t command, const void* control) = 0;
    // The client area must be painted now, through WindowHost::drawFrame.
    virtual void paintRequested() = 0;
    virtual void maximizeClicked() = 0;
    virtual void minimizing() = 0;
    // The minimized window is about to be restored.
    virtual void restoring() = 0;
    // The window lost activation; otherWindowInFront when the foreground is now another window.
    virtual void deactivated(bool otherWindowInFront) = 0;
    // Asked while the user drags the window; false keeps it in place.
    virtual bool mayBeMoved() = 0;
    // The user asked to close the window; it is destroyed right after.
    virtual void closing() = 0;
    // One of the window's menus opened, or the last open one closed; while a menu is open it
    // has the keyboard.
    virtual void menuOpened() = 0;
    virtual void menuClosed() = 0;
    virtual void destroyed() = 0;
    // buttons are PointerButton bits; a press or release reports the button and its new state.
    virtual void pointerButton(unsigned button, bool down) = 0;
    // The pointer moved to (x, y) in client pixels with exactly these buttons down.
    virtual void pointerMoved(int x, int y, unsigned buttons) = 0;
    // The window is now shown at another number of dots per inch (it was moved to another screen,
    // or the screen's scale was changed); (x, y) is where the system suggests its outer rectangle
    // to begin.
    virtual void dpiChanged(int dpi, int x, int y) = 0;
    // A key went down in the window itself (not a repeat of a key held, not in a menu or dialog);
    // withAlt when an Alt key was held with it. The program's own keys are polled (KeySource); this
    // is for the window's keys, such as the full-screen switch.
    virtual void keyPressed(int virtualKey, bool withAlt) = 0;
};

// What the game window needs of a platform: one top-level window with the program's menu and
// icon, a 1:1 copy of the frame into its client area, window placement and the screen's mode.
// The decisions (when to ask for full screen, where the window goes) are the game window's; how
// a screen gets into full screen is the platform's.
class WindowHost
{
public:
    struct Description
    {
        std::string title;
        int iconId = 0;
        // The menu bar's items; every platform builds its menu from them (Windows loads the menu
        // resource made from the same items at build time).
        std::vector<MenuItemData> menu;
        int x = 0;
        int y = 0;
        // The outer size covers borders, caption and menu bar; platforms that place windows by
        // their client area use the client size.
        WindowSize outerSize;
        WindowSize clientSize;
    };

    virtual ~WindowHost() = default;

    // Creates and shows the window; events receives its messages from then on. False when the
    // platform cannot make a window.
    virtual bool create(const Description& description, WindowEvents& events) = 0;
    // An opaque token for the window (owner of dialogs and buttons); null before create.
    virtual const void* handle() const = 0;
    // The window's menu bar; null before create.
    virtual MenuHost* menu() = 0;
    virtual bool isForeground() const = 0;
    // Dispatches every queued message to the events, then returns. A pointer confinement is
    // released when the pointer is outside the window.
    virtual void pumpMessages() = 0;
    // Forces a paint of the whole client area before returning (paintRequested).
    virtual void repaint() = 0;
    // Copies width x height 0xAARRGGBB pixels unscaled to (x, y) of the client area; the alpha
    // byte does not reach the screen. Only called from paintRequested.
    virtual void drawFrame(const std::uint32_t* pixels, int width, int height, int x, int y) = 0;
    virtual WindowSize clientSize() const = 0;
    // The screen size in the current display mode.
    virtual WindowSize screenSize() const = 0;
    // Moves and sizes the window by its outer rectangle; toTop also raises it above the others.
    virtual void placeWindow(int x, int y, int outerWidth, int outerHeight, bool toTop) = 0;
    // Where the window's outer rectangle begins now, as placeWindow takes it; nothing where the
    // system does not tell a window where it is.
    virtual std::optional<WindowPoint> windowPosition() const { return std::nullopt; }
    // Asks for the screen in the wanted mode and tells what it got: full screen when the screen now
    // shows the program's full-screen mode, windowed when it stays in (or is back in) the mode the
    // user configured.
    virtual ScreenMode requestScreenMode(ScreenMode wanted) = 0;
    // The dots per inch the window is shown at, before create those of the screen it will appear
    // on; 96 where the platform itself scales what the window draws.
    virtual int dotsPerInch() const { return 96; }
};
