#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backends/linux/desktop/DesktopFrameView.h"
#include "backends/linux/desktop/DesktopFullscreen.h"
#include "platform/WindowHost.h"

class DesktopMenu;
class LinuxKeySource;

// The program's top-level GTK window and its signals: the menu bar, and below it the client area
// with the frame (DesktopFrameView) and the panel's buttons. To the game window the client area
// keeps the frame's own size at any scale, so its rules for centring frame and panel work
// unchanged and the scaling stays in the frame view. Full screen is the window's full-screen state
// (DesktopFullscreen).
class DesktopWindow : public WindowHost
{
public:
    explicit DesktopWindow(LinuxKeySource& keys);
    ~DesktopWindow() override;
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    bool create(const Description& description, WindowEvents& events) override;
    const void* handle() const override;
    MenuHost* menu() override;
    bool isForeground() const override;
    void pumpMessages() override;
    void repaint() override;
    void drawFrame(const std::uint32_t* pixels, int width, int height, int x, int y) override;
    WindowSize clientSize() const override;
    WindowSize screenSize() const override;
    void placeWindow(int x, int y, int outerWidth, int outerHeight, bool toTop) override;
    std::optional<WindowPoint> windowPosition() const override;
    // Full screen is the window's full-screen state, with the frame scaled by whole numbers.
    ScreenMode requestScreenMode(ScreenMode wanted) override;

    // The top-level window, null before create and after it was destroyed.
    GtkWindow* window() const { return topLevel; }

    // Panel buttons live in the client area, placed in the game window's client pixels.
    GtkWidget* addButton(const std::string& caption, bool multiLine, int x, int y, int width, int height);
    void moveButton(GtkWidget* button, int x, int y, int width, int height);
    void buttonClicked(GtkWidget* button);

private:
    struct Button
    {
        GtkWidget* widget;
        int x, y, width, height;
    };

    static gboolean onDraw(GtkWidget*, cairo_t* cr, gpointer self);
    static gboolean onKey(GtkWidget*, GdkEventKey* event, gpointer self);
    static gboolean onFocusOut(GtkWidget*, GdkEventFocus*, gpointer self);
    static void onActiveChanged(GObject*, GParamSpec*, gpointer self);
    static gboolean onWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self);
    static gboolean onConfigure(GtkWidget*, GdkEventConfigure* event, gpointer self);
    static gboolean shrinkToContents(gpointer self);
    static gboolean onDelete(GtkWidget*, GdkEvent*, gpointer self);
    static void onDestroy(GtkWidget*, gpointer self);
    static gboolean onButton(GtkWidget*, GdkEventButton* event, gpointer self);
    static gboolean onMotion(GtkWidget*, GdkEventMotion* event, gpointer self);
    static void onRealize(GtkWidget*, gpointer self);
    static void onSizeAllocate(GtkWidget*, GdkRectangle*, gpointer self);
    static void onMenuShown(GtkWidget*, gpointer self);
    static void onMenuHidden(GtkWidget*, gpointer self);

    void waitUntilShown();
    void fitIntoWorkArea();
    void placeButton(const Button& button);
    void placeButtons();
    void notePanelRight();

    LinuxKeySource& keys;
    WindowEvents* events = nullptr;
    GtkWindow* topLevel = nullptr;
    GtkWidget* client = nullptr;
    std::unique_ptr<DesktopMenu> menuBar;
    std::vector<Button> buttons;
    DesktopFrameView view;
    DesktopFullscreen fullscreen;
    int placedScale = 1;
    // Where the window goes when it is not in full screen.
    int windowedX = 0;
    int windowedY = 0;
    WindowSize windowedClient;
    // Popup menus of the menu bar now on the screen.
    int openMenus = 0;
    // The pending return to the contents' size after the window manager sized the window.
    guint shrinking = 0;
};
