#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gfx/FrameScaler.h"
#include "platform/WindowHost.h"
#include "ui/ButtonBar.h"
#include "ui/DisplayScale.h"

class MenuHost;
struct InputState;

// The program's one top-level window: the frame buffer shown beside the button bar at the screen's
// scale (1:1 at 96 dots per inch, enlarged without blur on high-DPI screens), a
// full-screen mode, a one-slot store for the command of the last menu item or button
// clicked, and the message pump. Full screen is switched by the maximize command, F11 and Alt+Enter
// and left with Escape too; where the screen keeps the desktop's mode, the window covers it and
// the picture is shown at the largest whole factor that fits, centred with the panel. The platform's WindowHost does
// the drawing and the window work; the rules for full screen, placement and commands live here, so every platform
// behaves alike.
class GameWindow : private WindowEvents
{
public:
    // The title is the window's caption.
    explicit GameWindow(std::string title);
    virtual ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Before create only.
    void setIcon(int id);
    void setMenu(std::vector<MenuItemData> items);
    // Resizes the frame buffer (all pixels 0).
    void setFrameBufferSize(int width, int height);

    // Creates and shows the window and its buttons; does nothing once the window exists.
    void create();
    // The game's input that the window feeds: the pointer from the mouse messages, the keyboard's
    // windowInForeground from the pump. Until one is attached, both are left alone.
    void attachInput(InputState* gameInput) { input = gameInput; }
    // Refreshes windowInForeground and dispatches every queued message. An open menu holds the
    // program up as a modal dialog does: messages are dispatched until it has closed.
    void pumpMessages();
    // Whether a menu was open during the last pumpMessages; the mark is cleared.
    bool takeMenuClosed() { return std::exchange(menuWasOpen, false); }
    // Carries out a pending switch into or out of full screen and shows the frame buffer.
    void present();

    // The command stored by the last click (0 for none); the store is empty afterwards.
    std::uint16_t takeCommand();
    // Stores a command as a click would; a command not yet taken is overwritten.
    void postCommand(std::uint16_t command);

    bool isClosed() const { return closed; }
    // Leaves full screen and ends the main loop without destroying the window.
    void markClosed();
    void leaveFullscreen();

    const void* handle() const;
    MenuHost* menu();
    ButtonBar& buttonBar() { return bar; }

    bool isFullscreenWanted() const { return fullscreenWanted; }
    // The window covers the screen, whether the screen's mode was switched for it or not.
    bool isFullscreen() const { return fullscreen; }
    int imageX() const { return imageLeft; }
    int imageY() const { return imageTop; }
    // The whole factor the picture is shown at beyond the screen's own scale (1 but in full
    // screen without a mode switch).
    int pictureFactor() const { return shownPicture.replication(); }
    // Borders, caption and menu bar around the client area.
    static constexpr int frameWidth = 6;
    static constexpr int frameHeight = 44;

private:
    void commandMessage(std::uint16_t command, const void* control) override;
    void paintRequested() override;
    void maximizeClicked() override;
    void minimizing() override;
    void restoring() override;
    void deactivated(bool otherWindowInFront) override;
    bool mayBeMoved() override;
    void closing() override;
    void menuOpened() override;
    void menuClosed() override;
    void destroyed() override;
    void pointerButton(unsigned button, bool down) override;
    void pointerMoved(int x, int y, unsigned buttons) override;
    void dpiChanged(int dpi, int x, int y) override;
    void keyPressed(int virtualKey, bool withAlt) override;

    void enterFullscreen();
    void coverScreen(WindowSize screen);
    void placeWindowed(WindowPoint at);
    void keepWindowedSize();
    // The scales of the picture and of the panel as they are shown now.
    DisplayScale pictureScale(WindowSize client, int panelWidth) const;
    DisplayScale panelScale() const;

    WindowHost& host;
    InputState* input = nullptr;
    ButtonBar bar;
    std::string title;
    int iconId = 0;
    std::vector<MenuItemData> menuItems;
    bool created = false;
    // The client area at 96 dots per inch; the window's is that at the screen's scale.
    int clientWidth = 0;
    int clientHeight = 0;
    DisplayScale scale;
    // The scales the picture and the panel were last shown at: in full screen the mode switch itself
    // enlarges the picture, so there both are shown unscaled; without a mode switch the picture is
    // enlarged by the window.
    DisplayScale shownPicture;
    DisplayScale shownPanel;
    FrameScaler scaler;
    int imageLeft = 0;
    int imageTop = 0;
    WindowSize desktop;
    bool fullscreenWanted = false;
    bool fullscreen = false;
    bool fullscreenBeforeMinimize = false;
    // Full screen switched the screen's mode (rather than only covering the screen).
    bool modeSwitched = false;
    // Where the window is when not in full screen: where it was last placed or seen.
    WindowPoint windowedAt;
    std::uint16_t pendingCommand = 0;
    bool closed = false;
    bool menuOpen = false;
    bool menuWasOpen = false;
};
