#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/WindowHost.h"

class DesktopMenu;
class LinuxKeySource;

// The program's top-level GTK window: the menu bar, and below it the client area with the frame
// and the panel's buttons. The frame is drawn with nearest-neighbour filtering at the desktop's
// scale factor and, in full screen, at the largest whole-number scale that fits beside the
// panel; to the game window the client area keeps the frame's own size, so its rules for
// centring frame and panel work unchanged and the scaling stays in here.
//
// Full screen is the window's full-screen state: the screen's own mode is never changed, so the
// one display mode offered is the 640 x 480 one that the program asks for.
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
    std::vector<DisplayMode> displayModes() const override;
    bool changeDisplayMode(const DisplayMode& mode, unsigned fields) override;
    void restoreDisplayMode() override;

    // The top-level window, null before create and after it was destroyed.
    GtkWindow* window() const { return topLevel; }

    // Panel buttons live in the client area, placed in the game window's client pixels.
    GtkWidget* addButton(const std::string& utf8Caption, bool multiLine, int x, int y, int width, int height);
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
    void holdWindowedSize(bool hold);
    // The whole-number scale the frame is drawn at in the current client area.
    int frameScale() const;
    WindowSize realClientSize() const;
    void placeButton(const Button& button);
    void placeButtons();
    // From real client pixels to the game window's.
    void pointerAt(double x, double y, int& gameX, int& gameY) const;

    LinuxKeySource& keys;
    WindowEvents* events = nullptr;
    GtkWindow* topLevel = nullptr;
    GtkWidget* client = nullptr;
    std::unique_ptr<DesktopMenu> menuBar;
    std::vector<Button> buttons;
    cairo_surface_t* frame = nullptr;
    int frameWidth = 0;
    int frameHeight = 0;
    int frameX = 0;
    int frameY = 0;
    int placedScale = 1;
    // Where the frame was drawn at the last repaint.
    int paintedX = -1;
    int paintedY = -1;
    int paintedScale = 0;
    // Where the window goes when it is not in full screen.
    int windowedX = 0;
    int windowedY = 0;
    WindowSize windowedClient;
    bool fullscreen = false;
    // Popup menus of the menu bar now on the screen.
    int openMenus = 0;
};
