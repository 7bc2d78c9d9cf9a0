#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/MenuItemData.h"
#include "platform/ProgramResourceIds.h"

// The window's menu, menu 128, and the commands of its items.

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

// The items of the menu bar, left to right, each with its popup.
const std::vector<MenuItemData>& mainMenu();

class MenuHost;
enum class Language : std::uint32_t;
// Checks the language's item in the window's menu (its radio group clears the others); nothing
// without a menu.
void markLanguage(MenuHost* menu, Language language);
