/*
 * Flattens the menu tree into one map by command, numbering each item list so that radio items
 * know their group.
 */
#include "platform/MenuCheckMarks.h"

MenuCheckMarks::MenuCheckMarks(const std::vector<MenuItemData>& items)
{
    add(items);
}

void MenuCheckMarks::add(const std::vector<MenuItemData>& items)
{
    // A local copy, because the recursion into popups raises groups while this list is still being
    // read.
    const int group = ++groups;
    for (const MenuItemData& item : items)
    {
        // try_emplace keeps the first mark when a command occurs twice.
        if (item.command != 0)
            marks.try_emplace(item.command, Mark{item.checked, item.mark == MenuMark::radio ? group : 0});
        add(item.popup);
    }
}

bool MenuCheckMarks::has(std::uint16_t command) const
{
    return marks.contains(command);
}

bool MenuCheckMarks::isChecked(std::uint16_t command) const
{
    auto found = marks.find(command);
    return found != marks.end() && found->second.checked;
}

void MenuCheckMarks::setChecked(std::uint16_t command, bool checked)
{
    auto found = marks.find(command);
    if (found == marks.end())
        return;
    const int group = found->second.radioGroup;
    if (checked && group != 0)
    {
        // Clears this item too; its own mark is set afterwards.
        for (auto& [other, mark] : marks)
        {
            if (mark.radioGroup == group)
                mark.checked = false;
        }
    }
    found->second.checked = checked;
}
