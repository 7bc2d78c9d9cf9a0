#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/MenuItemData.h"

// The check marks of a menu, by command number, as the program last set them. A platform menu
// keeps one and shows what it holds: a click on a checkable item only carries out its command,
// and the mark then shows what the command set here. Checking one item of a radio group clears
// the others of its group.
class MenuCheckMarks
{
public:
    // Every item with a command, in the menu and its popups, starts with its mark from the data.
    explicit MenuCheckMarks(const std::vector<MenuItemData>& items);

    bool has(std::uint16_t command) const;
    // False for a command that no item carries.
    bool isChecked(std::uint16_t command) const;
    // Ignored for a command that no item carries.
    void setChecked(std::uint16_t command, bool checked);

private:
    void add(const std::vector<MenuItemData>& items);

    struct Mark
    {
        bool checked;
        // The radio group (its popup's number) or 0.
        int radioGroup;
    };

    std::map<std::uint16_t, Mark> marks;
    int groups = 0;
};
