#include "backends/linux/desktop/DesktopKeyboard.h"

namespace
{
DesktopKeyboard* installed = nullptr;
}

DesktopKeyboard::DesktopKeyboard()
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

DesktopKeyboard::DialogOpened::DialogOpened()
{
    if (installed != nullptr)
        installed->openDialogs.emplace_back(installed->down);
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
    return openDialogs.empty() || openDialogs.back().passes(key.hardware_keycode, pressed);
}

void DesktopKeyboard::dispatch(GdkEvent* event, gpointer self)
{
    if ((event->type == GDK_KEY_PRESS || event->type == GDK_KEY_RELEASE) &&
        !static_cast<DesktopKeyboard*>(self)->passes(event->key))
        return;
    gtk_main_do_event(event);
}
