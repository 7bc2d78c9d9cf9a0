/*
 * Reads and changes a menu through its handle, finding texts by position and check marks by
 * command. Popups are wrapped on demand and share the owner window, whose bar redrawBar()
 * repaints.
 */
#include "backends/win32/Win32Menu.h"

#include "backends/win32/Win32Text.h"

namespace
{
// Captions are read through a buffer of this many characters, as the caption translation expects.
constexpr int captionBuffer = 200;
}

bool Win32Menu::isMenu() const
{
    return handle != nullptr && IsMenu(handle);
}

int Win32Menu::itemCount() const
{
    // GetMenuItemCount reports failure as -1, which becomes 0 here.
    const int count = isMenu() ? GetMenuItemCount(handle) : 0;
    return count > 0 ? count : 0;
}

std::string Win32Menu::itemText(int position) const
{
    wchar_t text[captionBuffer] = {};
    const int length = GetMenuStringW(handle, static_cast<UINT>(position), text, captionBuffer, MF_BYPOSITION);
    return length > 0 ? narrowText(text, static_cast<std::size_t>(length)) : std::string();
}

void Win32Menu::setItemText(int position, const std::string& text)
{
    std::wstring wide = widenText(text);
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_STRING;
    item.dwTypeData = wide.data();
    SetMenuItemInfoW(handle, static_cast<UINT>(position), TRUE, &item);
}

MenuHost* Win32Menu::popup(int position)
{
    HMENU sub = isMenu() ? GetSubMenu(handle, position) : nullptr;
    if (sub == nullptr)
        return nullptr;
    // One wrapper is kept per popup handle, so repeated calls return the same pointer, owned by
    // this object.
    std::unique_ptr<Win32Menu>& known = popups[sub];
    if (!known)
        known = std::make_unique<Win32Menu>(sub, owner);
    return known.get();
}

bool Win32Menu::isChecked(std::uint16_t command) const
{
    const UINT state = GetMenuState(handle, command, MF_BYCOMMAND);
    // An unknown command gives -1, which has every bit set and would otherwise pass for checked.
    return state != static_cast<UINT>(-1) && (state & MF_CHECKED) != 0;
}

void Win32Menu::setChecked(std::uint16_t command, bool checked)
{
    CheckMenuItem(handle, command, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void Win32Menu::redrawBar()
{
    DrawMenuBar(owner);
}
