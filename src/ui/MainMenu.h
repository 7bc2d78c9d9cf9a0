#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ProgramResourceIds.h"

// The window's menu described as data; every platform builds its real menu from it. Captions are
// string-table keys, translated when a language loads.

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

namespace menuCommand
{
constexpr std::uint16_t newGame = 40001;
constexpr std::uint16_t gameRules = 40002;
constexpr std::uint16_t makerInfo = 40006;
constexpr std::uint16_t registerScore = 40007;
constexpr std::uint16_t clientSite = 40009;
constexpr std::uint16_t makerSite = 40010;
constexpr std::uint16_t quit = 40024;
constexpr std::uint16_t english = 40025;
constexpr std::uint16_t german = 40026;
constexpr std::uint16_t start = 40028;
constexpr std::uint16_t competitionInfo = 40030;
constexpr std::uint16_t sendGame = 40031;
constexpr std::uint16_t music = 40032;
constexpr std::uint16_t soundEffects = 40034;
constexpr std::uint16_t french = 40036;
}

constexpr int mainMenuId = resourceId::mainMenu;

// The items of the menu bar, left to right, each with its popup.
const std::vector<MenuItemData>& mainMenu();

class MenuHost;
enum class Language : std::uint32_t;
// Checks the language's item in the window's menu (its radio group clears the others); nothing
// without a menu.
void markLanguage(MenuHost* menu, Language language);
