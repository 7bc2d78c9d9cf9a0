#include "backends/linux/desktop/DesktopWindow.h"

#include <algorithm>

#include <gdk/gdkx.h>

#include "backends/linux/desktop/DesktopIcons.h"
#include "backends/linux/desktop/DesktopMenu.h"
#include "backends/linux/desktop/LinuxKeySource.h"

namespace
{
// The window's dispatch loop gives up after this many events in one pump, so that a flood of
// events cannot hold up the game.
constexpr int eventsPerPump = 1000;
constexpr guint modifierKeys = GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK;
// How long creating the window waits for the window manager to show it.
constexpr guint showLimitMs = 2000;
}

DesktopWindow::DesktopWindow(LinuxKeySource& keys) : keys(keys) {}

DesktopWindow::~DesktopWindow()
{
    if (shrinking != 0)
        g_source_remove(shrinking);
    if (topLevel != nullptr)
    {
        events = nullptr;
        gtk_widget_destroy(GTK_WIDGET(topLevel));
    }
}

bool DesktopWindow::create(const Description& description, WindowEvents& windowEvents)
{
    if (topLevel != nullptr)
        return false;
    events = &windowEvents;
    topLevel = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_window_set_title(topLevel, description.title.c_str());
    gtk_window_set_icon_list(topLevel, programIcons());
    windowedX = description.x;
    windowedY = description.y;
    windowedClient = description.clientSize;
    gtk_window_move(topLevel, description.x, description.y);

    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    menuBar = std::make_unique<DesktopMenu>(description.menu, [this](std::uint16_t command) {
        if (events != nullptr)
            events->commandMessage(command, nullptr);
    });
    gtk_box_pack_start(GTK_BOX(column), menuBar->widget(), FALSE, FALSE, 0);
    GList* barItems = gtk_container_get_children(GTK_CONTAINER(menuBar->widget()));
    for (GList* item = barItems; item != nullptr; item = item->next)
    {
        if (GtkWidget* popup = gtk_menu_item_get_submenu(GTK_MENU_ITEM(item->data)))
        {
            g_signal_connect(popup, "show", G_CALLBACK(onMenuShown), this);
            g_signal_connect(popup, "hide", G_CALLBACK(onMenuHidden), this);
        }
    }
    g_list_free(barItems);

    client = gtk_fixed_new();
    view.attach(client);
    gtk_widget_set_has_window(client, TRUE);
    gtk_widget_set_size_request(client, description.clientSize.width, description.clientSize.height);
    gtk_widget_add_events(client, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK);
    gtk_box_pack_start(GTK_BOX(column), client, TRUE, TRUE, 0);
    gtk_container_add(GTK_CONTAINER(topLevel), column);

    g_signal_connect(client, "draw", G_CALLBACK(onDraw), this);
    g_signal_connect(client, "button-press-event", G_CALLBACK(onButton), this);
    g_signal_connect(client, "button-release-event", G_CALLBACK(onButton), this);
    g_signal_connect(client, "motion-notify-event", G_CALLBACK(onMotion), this);
    g_signal_connect(client, "size-allocate", G_CALLBACK(onSizeAllocate), this);
    g_signal_connect(topLevel, "key-press-event", G_CALLBACK(onKey), this);
    g_signal_connect(topLevel, "key-release-event", G_CALLBACK(onKey), this);
    g_signal_connect(topLevel, "focus-out-event", G_CALLBACK(onFocusOut), this);
    g_signal_connect(topLevel, "notify::is-active", G_CALLBACK(onActiveChanged), this);
    g_signal_connect(topLevel, "window-state-event", G_CALLBACK(onWindowState), this);
    g_signal_connect(topLevel, "configure-event", G_CALLBACK(onConfigure), this);
    g_signal_connect(topLevel, "delete-event", G_CALLBACK(onDelete), this);
    g_signal_connect(topLevel, "destroy", G_CALLBACK(onDestroy), this);
    g_signal_connect(topLevel, "realize", G_CALLBACK(onRealize), this);

    gtk_widget_show_all(GTK_WIDGET(topLevel));
    waitUntilShown();
    fitIntoWorkArea();
    keys.windowCreated();
    return true;
}

// Where the window would reach past the screen's work area (a large desktop scale on a small
// screen), it moves up and left as far as it must, but never past the area's top left corner.
void DesktopWindow::fitIntoWorkArea()
{
    GdkWindow* surface = topLevel != nullptr ? gtk_widget_get_window(GTK_WIDGET(topLevel)) : nullptr;
    GdkDisplay* display = gdk_display_get_default();
    if (surface == nullptr || display == nullptr)
        return;
    GdkMonitor* monitor = gdk_display_get_monitor_at_window(display, surface);
    if (monitor == nullptr)
        return;
    GdkRectangle area;
    gdk_monitor_get_workarea(monitor, &area);
    GdkRectangle outer;
    gdk_window_get_frame_extents(surface, &outer);
    const int x = std::max(area.x, std::min(windowedX, area.x + area.width - outer.width));
    const int y = std::max(area.y, std::min(windowedY, area.y + area.height - outer.height));
    if (x == windowedX && y == windowedY)
        return;
    windowedX = x;
    windowedY = y;
    gtk_window_move(topLevel, x, y);
}

// A window is on the screen once it has been created and shown, so that the first frame the
// program presents is painted at once; the window manager maps it in its own time, which is
// waited for here, up to a limit.
void DesktopWindow::waitUntilShown()
{
    bool shown = false;
    bool gaveUp = false;
    const gulong mapped = g_signal_connect(topLevel, "map-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer flag) {
                                               *static_cast<bool*>(flag) = true;
                                               return FALSE;
                                           }),
                                           &shown);
    const guint limit = g_timeout_add(
        showLimitMs,
        +[](gpointer flag) {
            *static_cast<bool*>(flag) = true;
            return G_SOURCE_REMOVE;
        },
        &gaveUp);
    while (!shown && !gaveUp && topLevel != nullptr)
        gtk_main_iteration_do(TRUE);
    if (!gaveUp)
        g_source_remove(limit);
    if (topLevel != nullptr)
        g_signal_handler_disconnect(topLevel, mapped);
}

// The window may be maximized (the program turns that into full screen) but has no borders to
// resize it by. Window managers allow neither maximizing nor full screen to a window that they
// may not resize, so it stays resizable to them and keeps its size by its contents.
void DesktopWindow::onRealize(GtkWidget* widget, gpointer)
{
    gdk_window_set_decorations(gtk_widget_get_window(widget),
                               static_cast<GdkWMDecoration>(GDK_DECOR_BORDER | GDK_DECOR_TITLE | GDK_DECOR_MENU |
                                                            GDK_DECOR_MINIMIZE | GDK_DECOR_MAXIMIZE));
}

const void* DesktopWindow::handle() const
{
    return topLevel;
}

MenuHost* DesktopWindow::menu()
{
    return menuBar.get();
}

bool DesktopWindow::isForeground() const
{
    return topLevel != nullptr && gtk_window_is_active(topLevel);
}

void DesktopWindow::pumpMessages()
{
    for (int handled = 0; handled < eventsPerPump && gtk_events_pending(); ++handled)
        gtk_main_iteration_do(FALSE);
}

void DesktopWindow::repaint()
{
    if (topLevel == nullptr || events == nullptr)
        return;
    events->paintRequested();
    if (client == nullptr)
        return;
    view.queueRepaint();
    // The frame reaches the screen before present returns, as the program's loop expects; the
    // toolkit's own frame clock would show it only at a later pass.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gdk_window_process_updates(gtk_widget_get_window(GTK_WIDGET(topLevel)), TRUE);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

void DesktopWindow::drawFrame(const std::uint32_t* pixels, int width, int height, int x, int y)
{
    view.copy(pixels, width, height, x, y);
}

gboolean DesktopWindow::onDraw(GtkWidget*, cairo_t* cr, gpointer self)
{
    static_cast<DesktopWindow*>(self)->view.draw(cr);
    // The buttons are drawn by the default handler after this one.
    return FALSE;
}

// Out of full screen the client area keeps the size the window was made with, also while the
// window manager is still bringing the window back to it.
WindowSize DesktopWindow::clientSize() const
{
    if (!fullscreen.isOn())
        return windowedClient;
    const WindowSize real = view.realSize();
    const int grown = view.scale() - 1;
    return {real.width - grown * view.width(), real.height - grown * view.height()};
}

WindowSize DesktopWindow::screenSize() const
{
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr)
        return {};
    GdkMonitor* monitor = nullptr;
    if (topLevel != nullptr && gtk_widget_get_window(GTK_WIDGET(topLevel)) != nullptr)
        monitor = gdk_display_get_monitor_at_window(display, gtk_widget_get_window(GTK_WIDGET(topLevel)));
    if (monitor == nullptr)
        monitor = gdk_display_get_primary_monitor(display);
    if (monitor == nullptr)
        monitor = gdk_display_get_monitor(display, 0);
    if (monitor == nullptr)
        return {};
    GdkRectangle area;
    gdk_monitor_get_geometry(monitor, &area);
    return {area.width, area.height};
}

// The window keeps the size its contents ask for; in full screen the window manager places it.
void DesktopWindow::placeWindow(int x, int y, int, int, bool toTop)
{
    if (topLevel == nullptr || fullscreen.isOn())
        return;
    windowedX = x;
    windowedY = y;
    gtk_window_move(topLevel, x, y);
    // An active window is in front already; presenting it again would have a Wayland compositor
    // reconsider a window that is about to ask for full screen.
    if (toTop && !gtk_window_is_active(topLevel))
        gtk_window_present(topLevel);
}

// A Wayland window is placed by the compositor alone and never learns where it is.
std::optional<WindowPoint> DesktopWindow::windowPosition() const
{
    GdkDisplay* display = gdk_display_get_default();
    if (topLevel == nullptr || fullscreen.isOn() || display == nullptr || !GDK_IS_X11_DISPLAY(display))
        return std::nullopt;
    WindowPoint at;
    gtk_window_get_position(topLevel, &at.x, &at.y);
    return at;
}

ScreenMode DesktopWindow::requestScreenMode(ScreenMode wanted)
{
    if (wanted == ScreenMode::fullScreen)
    {
        if (!fullscreen.enter(topLevel))
            return ScreenMode::windowed;
        view.setFullscreen(true);
        return ScreenMode::fullScreen;
    }
    if (!fullscreen.leave(topLevel))
        return ScreenMode::windowed;
    view.setFullscreen(false);
    if (topLevel == nullptr)
        return ScreenMode::windowed;
    // Back to the size the contents ask for.
    placeButtons();
    DesktopFullscreen::holdWindowedSize(topLevel, true);
    gtk_window_resize(topLevel, 1, 1);
    return ScreenMode::windowed;
}

GtkWidget* DesktopWindow::addButton(const std::string& caption, bool multiLine, int x, int y, int width, int height)
{
    if (client == nullptr)
        return nullptr;
    GtkWidget* button = gtk_button_new();
    GtkWidget* label = gtk_label_new(caption.c_str());
    gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
    gtk_label_set_line_wrap(GTK_LABEL(label), multiLine);
    gtk_label_set_ellipsize(GTK_LABEL(label), multiLine ? PANGO_ELLIPSIZE_NONE : PANGO_ELLIPSIZE_END);
    gtk_container_add(GTK_CONTAINER(button), label);
    gtk_style_context_add_class(gtk_widget_get_style_context(button), "sandolin-panel");
    // The keyboard stays with the game: a click never leaves the focus on a button.
    gtk_widget_set_can_focus(button, FALSE);
    gtk_widget_set_focus_on_click(button, FALSE);
    gtk_widget_set_size_request(button, width, height);
    g_signal_connect_swapped(button, "clicked",
                             G_CALLBACK(+[](DesktopWindow* self, GtkWidget* clicked) { self->buttonClicked(clicked); }),
                             this);
    buttons.push_back(Button{button, x, y, width, height});
    notePanelRight();
    gtk_fixed_put(GTK_FIXED(client), button, x, y);
    gtk_widget_show_all(button);
    return button;
}

void DesktopWindow::buttonClicked(GtkWidget* button)
{
    if (events != nullptr)
        events->commandMessage(0, button);
}

void DesktopWindow::moveButton(GtkWidget* widget, int x, int y, int width, int height)
{
    for (Button& button : buttons)
    {
        if (button.widget != widget)
            continue;
        button = Button{widget, x, y, width, height};
        notePanelRight();
        placeButton(button);
    }
    // Out of full screen the window shrinks back around the panel wherever it was moved.
    if (topLevel != nullptr && !fullscreen.isOn())
        gtk_window_resize(topLevel, 1, 1);
}

// The panel keeps its size; in full screen it moves right by what the scaled frame grew.
void DesktopWindow::placeButton(const Button& button)
{
    if (client == nullptr)
        return;
    const int grown = (view.scale() - 1) * view.width();
    gtk_widget_set_size_request(button.widget, button.width, button.height);
    gtk_fixed_move(GTK_FIXED(client), button.widget, button.x + grown, button.y);
}

void DesktopWindow::notePanelRight()
{
    int right = 0;
    for (const Button& button : buttons)
        right = std::max(right, button.x + button.width);
    view.setPanelRight(right);
}

void DesktopWindow::placeButtons()
{
    placedScale = view.scale();
    for (const Button& button : buttons)
        placeButton(button);
}

void DesktopWindow::onSizeAllocate(GtkWidget*, GdkRectangle*, gpointer self)
{
    auto* window = static_cast<DesktopWindow*>(self);
    if (window->view.scale() != window->placedScale)
        window->placeButtons();
    // The compositor's idea of the size may come after the window left full screen: out of full
    // screen the window asks for the size of its contents again whenever it got more.
    const WindowSize real = window->view.realSize();
    if (!window->fullscreen.isOn() && window->topLevel != nullptr &&
        (real.width > window->windowedClient.width || real.height > window->windowedClient.height))
        gtk_window_resize(window->topLevel, 1, 1);
}

// Walking from one popup to the next hides one and shows the other within one event: the menu
// stays open to the program until the last popup is gone.
void DesktopWindow::onMenuShown(GtkWidget*, gpointer self)
{
    auto* window = static_cast<DesktopWindow*>(self);
    if (window->openMenus++ != 0)
        return;
    // The menu takes the keyboard: releases of keys held now go to it.
    window->keys.releaseAll();
    if (window->events != nullptr)
        window->events->menuOpened();
}

void DesktopWindow::onMenuHidden(GtkWidget*, gpointer self)
{
    auto* window = static_cast<DesktopWindow*>(self);
    if (window->openMenus == 0 || --window->openMenus != 0)
        return;
    if (window->events != nullptr)
        window->events->menuClosed();
}

gboolean DesktopWindow::onKey(GtkWidget*, GdkEventKey* event, gpointer self)
{
    auto* window = static_cast<DesktopWindow*>(self);
    const int virtualKey = virtualKeyOf(event->keyval);
    if (virtualKey == 0)
        return FALSE;
    if (event->type == GDK_KEY_PRESS)
    {
        const bool withAlt = (event->state & GDK_MOD1_MASK) != 0;
        // Alt+Enter is the window's own; other keys with a modifier belong to the menu
        // (mnemonics, shortcuts).
        if (withAlt && virtualKey == VirtualKey::enter)
        {
            if (window->events != nullptr)
                window->events->keyPressed(virtualKey, true);
            return TRUE;
        }
        if ((event->state & modifierKeys) != 0)
            return FALSE;
        // A key's repeats while it is held are not presses of their own.
        if (!window->keys.isDown(virtualKey) && window->events != nullptr)
            window->events->keyPressed(virtualKey, false);
        window->keys.press(virtualKey);
    }
    else
    {
        window->keys.release(virtualKey);
    }
    return TRUE;
}

gboolean DesktopWindow::onFocusOut(GtkWidget*, GdkEventFocus*, gpointer self)
{
    static_cast<DesktopWindow*>(self)->keys.releaseAll();
    return FALSE;
}

void DesktopWindow::onActiveChanged(GObject*, GParamSpec*, gpointer self)
{
    auto* window = static_cast<DesktopWindow*>(self);
    if (window->topLevel == nullptr || gtk_window_is_active(window->topLevel))
        return;
    window->keys.releaseAll();
    if (window->events != nullptr)
        window->events->deactivated(true);
}

gboolean DesktopWindow::onWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self)
{
    auto* window = static_cast<DesktopWindow*>(self);
    WindowEvents* events = window->events;
    if (events == nullptr)
        return FALSE;
    const GdkWindowState changed = event->changed_mask;
    const GdkWindowState now = event->new_window_state;
    if ((changed & GDK_WINDOW_STATE_ICONIFIED) != 0)
    {
        if ((now & GDK_WINDOW_STATE_ICONIFIED) != 0)
            events->minimizing();
        else
            events->restoring();
    }
    // Maximizing is the program's full-screen command; the window itself never stays maximized.
    if ((changed & GDK_WINDOW_STATE_MAXIMIZED) != 0 && (now & GDK_WINDOW_STATE_MAXIMIZED) != 0)
    {
        gtk_window_unmaximize(window->topLevel);
        events->maximizeClicked();
    }
    if ((changed & GDK_WINDOW_STATE_FULLSCREEN) != 0 && (now & GDK_WINDOW_STATE_FULLSCREEN) == 0)
    {
        // The window manager may leave full screen by itself: the program learns it as a
        // deactivation.
        if (window->fullscreen.isOn())
            events->deactivated(true);
        // Back at the place and the size of the window, whatever the window manager remembered.
        DesktopFullscreen::holdWindowedSize(window->topLevel, true);
        gtk_window_resize(window->topLevel, 1, 1);
        gtk_window_move(window->topLevel, window->windowedX, window->windowedY);
    }
    return FALSE;
}

// The window has no border to size it by, but a window manager may size it all the same (by its
// own keys or grips): out of full screen it goes back to the smallest size of its contents, which
// is the size it was made with, as soon as the window manager is done, so that it never shows the
// frame in a corner of a black area.
gboolean DesktopWindow::onConfigure(GtkWidget*, GdkEventConfigure* event, gpointer self)
{
    auto* window = static_cast<DesktopWindow*>(self);
    // A Wayland compositor keeps the window to its largest size itself (DesktopFullscreen).
    GdkDisplay* display = gdk_display_get_default();
    if (window->topLevel == nullptr || window->fullscreen.isOn() || window->shrinking != 0 || display == nullptr ||
        !GDK_IS_X11_DISPLAY(display))
        return FALSE;
    GtkRequisition contents;
    gtk_widget_get_preferred_size(GTK_WIDGET(window->topLevel), &contents, nullptr);
    if (event->width > contents.width || event->height > contents.height)
        window->shrinking = g_timeout_add(50, shrinkToContents, window);
    return FALSE;
}

gboolean DesktopWindow::shrinkToContents(gpointer self)
{
    auto* window = static_cast<DesktopWindow*>(self);
    window->shrinking = 0;
    if (window->topLevel == nullptr || window->fullscreen.isOn())
        return G_SOURCE_REMOVE;
    // Asked of the window system itself: the toolkit would not ask again for the size it asked
    // for last.
    GtkRequisition contents;
    gtk_widget_get_preferred_size(GTK_WIDGET(window->topLevel), &contents, nullptr);
    if (GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(window->topLevel)))
        gdk_window_resize(surface, contents.width, contents.height);
    return G_SOURCE_REMOVE;
}

gboolean DesktopWindow::onDelete(GtkWidget*, GdkEvent*, gpointer self)
{
    auto* window = static_cast<DesktopWindow*>(self);
    if (window->events != nullptr)
        window->events->closing();
    return FALSE;
}

void DesktopWindow::onDestroy(GtkWidget*, gpointer self)
{
    auto* window = static_cast<DesktopWindow*>(self);
    WindowEvents* events = window->events;
    window->menuBar->forget();
    window->buttons.clear();
    if (window->shrinking != 0)
        g_source_remove(window->shrinking);
    window->shrinking = 0;
    window->client = nullptr;
    window->view.attach(nullptr);
    window->topLevel = nullptr;
    window->fullscreen.forget();
    window->view.setFullscreen(false);
    if (events != nullptr)
        events->destroyed();
}

gboolean DesktopWindow::onButton(GtkWidget*, GdkEventButton* event, gpointer self)
{
    auto* window = static_cast<DesktopWindow*>(self);
    if (window->events == nullptr || (event->type != GDK_BUTTON_PRESS && event->type != GDK_BUTTON_RELEASE))
        return FALSE;
    const bool down = event->type == GDK_BUTTON_PRESS;
    if (event->button == 1)
        window->events->pointerButton(PointerButton::left, down);
    else if (event->button == 3)
        window->events->pointerButton(PointerButton::right, down);
    return TRUE;
}

gboolean DesktopWindow::onMotion(GtkWidget*, GdkEventMotion* event, gpointer self)
{
    auto* window = static_cast<DesktopWindow*>(self);
    if (window->events == nullptr)
        return FALSE;
    unsigned buttons = 0;
    if ((event->state & GDK_BUTTON1_MASK) != 0)
        buttons |= PointerButton::left;
    if ((event->state & GDK_BUTTON3_MASK) != 0)
        buttons |= PointerButton::right;
    if ((event->state & GDK_BUTTON2_MASK) != 0)
        buttons |= PointerButton::middle;
    int x = 0;
    int y = 0;
    window->view.pointerAt(event->x, event->y, x, y);
    window->events->pointerMoved(x, y, buttons);
    return TRUE;
}
