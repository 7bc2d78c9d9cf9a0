#pragma once

#include <cstdint>
#include <string>

// One menu of the platform: the window's menu bar, or one of its popup menus. Items are reached by
// position, check marks by command number, as the platforms' own menus do it. Texts are
// UTF-8. Each platform builds its menu from the program's menu data (ui/MainMenu.h).
class MenuHost
{
public:
    virtual ~MenuHost() = default;
    // False once the menu no longer exists (its window was destroyed).
    virtual bool isMenu() const = 0;
    virtual int itemCount() const = 0;
    virtual std::string itemText(int position) const = 0;
    // Changes only the text: the item's command, check mark and enabled state stay as they are.
    virtual void setItemText(int position, const std::string& text) = 0;
    // The popup menu opened by the item at position, or null when the item opens none.
    virtual MenuHost* popup(int position) = 0;
    // Check marks of the items with this command, in this menu or in its popups.
    virtual bool isChecked(std::uint16_t command) const = 0;
    virtual void setChecked(std::uint16_t command, bool checked) = 0;
    // Shows changed texts of the menu bar on screen.
    virtual void redrawBar() = 0;
};
