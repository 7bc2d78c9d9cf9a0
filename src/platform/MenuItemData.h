#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A menu described as data, as the program hands it to the platform's window; every platform
// builds its real menu from it. Captions are string-table keys, translated when a language loads.

// How an item shows its check mark: not at all, as a tick, or as one choice of the radio group
// that the radio items of its popup form.
enum class MenuMark : std::uint8_t
{
    none,
    check,
    radio,
};

struct MenuItemData
{
    std::string caption;
    std::uint16_t command; // 0 for an item that opens a popup or does nothing
    bool checked;
    bool enabled;
    std::vector<MenuItemData> popup; // empty when the item opens no popup
    MenuMark mark;
};
