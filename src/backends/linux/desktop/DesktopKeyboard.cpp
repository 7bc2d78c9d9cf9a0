#include "backends/linux/desktop/DesktopKeyboard.h"

#include "backends/linux/desktop/LinuxKeySource.h"

namespace
{
DesktopKeyboard* installed = nullptr;

std::uint32_t nowMs()
{
    return static_cast<std::uint32_t>(g_get_monotonic_time() / 1000);
}
}

DesktopKeyboard::DesktopKeyboard(LinuxKeySource& gameKeys) : gameKeys(gameKeys)
{
    installed = this;
    gdk_event_handler_set(dispatch, this, nullptr);
}

DesktopKeyboard::~DesktopKeyboard()
{
    gdk_event_handler_set(
        +[](GdkEvent* event, gpointer) { gtk_main_do_event(event); }, nullptr, nullptr);
    installed = nullptr;
}

DesktopKeyboard::DialogOpened::DialogOpened(std::uint32_t settleMs)
{
    if (installed != nullptr)
        installed->openDialogs.emplace_back(installed->down, nowMs(), settleMs);
}

DesktopKeyboard::DialogOpened::~DialogOpened()
{
    if (installed != nullptr && !installed->openDialogs.empty())
        installed->openDialogs.pop_back();
}

// Keys are told apart by their hardware code, which a press and its release share whatever the
// modifiers make of the key's symbol.
bool DesktopKeyboard::passes(const GdkEventKey& key)
{
    const bool pressed = key.type == GDK_KEY_PRESS;
    if (pressed)
        down.insert(key.hardware_keycode);
    else
        down.erase(key.hardware_keycode);
    // As the game window takes its keys: a press with a modifier belongs to a shortcut.
    constexpr guint modifiers = GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK;
    if (!openDialogs.empty())
    {
        if (const int virtualKey = virtualKeyOf(key.keyval); virtualKey != 0)
        {
            if (!pressed)
                gameKeys.release(virtualKey);
            else if ((key.state & modifiers) == 0)
                gameKeys.press(virtualKey);
        }
    }
    return openDialogs.empty() || openDialogs.back().passes(key.hardware_keycode, pressed, nowMs());
}

void DesktopKeyboard::dispatch(GdkEvent* event, gpointer self)
{
    if ((event->type == GDK_KEY_PRESS || event->type == GDK_KEY_RELEASE) &&
        !static_cast<DesktopKeyboard*>(self)->passes(event->key))
        return;
    gtk_main_do_event(event);
}
