/*
 * Describes the menu bar as a tree of items whose captions are string table keys, not readable
 * text; StringTable later swaps them for the chosen language. The small helpers fix the flags and
 * mark of each kind of item, and mainMenu puts them together. The language items start unchecked,
 * and markLanguage checks one of them by its command number.
 */
#include "ui/MainMenu.h"

#include "platform/MenuHost.h"
#include "ui/BuiltInTables.h"

namespace
{
MenuItemData item(const char* caption, std::uint16_t command)
{
    return {caption, command, false, true, {}, MenuMark::none};
}

MenuItemData checkItem(const char* caption, std::uint16_t command, bool checked)
{
    return {caption, command, checked, true, {}, MenuMark::check};
}

MenuItemData radioItem(const char* caption, std::uint16_t command)
{
    return {caption, command, false, true, {}, MenuMark::radio};
}

// A popup has command 0, since it only opens its items.
MenuItemData popup(const char* caption, std::vector<MenuItemData> items)
{
    return {caption, 0, false, true, std::move(items), MenuMark::none};
}

std::uint16_t menuCommandOf(Language language)
{
    switch (language)
    {
    case Language::english:
        return menuCommand::english;
    case Language::french:
        return menuCommand::french;
    case Language::german:
        return menuCommand::german;
    }
    // Reached only by a value that no case names; 0 belongs to no selectable item.
    return 0;
}
}

const std::vector<MenuItemData>& mainMenu()
{
    using namespace menuCommand;
    // Built on the first call and kept, so the returned reference stays valid. The spacer's
    // caption must be exactly one blank, which StringTable::translateMenu leaves alone.
    static const std::vector<MenuItemData> menu{
        popup("[mnu_game]",
              {item("[mnu_game_new]", newGame), item("[mnu_game_start]", start), item("[mnu_game_quit]", quit)}),
        popup("[mnu_info]", {item("[mnu_info_gamerules]", gameRules), item("[mnu_info_compoinfo]", competitionInfo),
                             item("[mnu_info_brimlo]", makerInfo)}),
        popup("[mnu_inet]", {item("[mnu_inet_reg]", registerScore), item("[mnu_inet_send]", sendGame),
                             item("[mnu_inet_brimlo]", makerSite), item("[mnu_inet_client]", clientSite)}),
        popup("[mnu_settings]",
              {checkItem("[mnu_settings_music]", music, true), checkItem("[mnu_settings_sfx]", soundEffects, true)}),
        // A blank, inactive item keeps the language menu apart from the others.
        {" ", 0, false, false, {}, MenuMark::none},
        popup("[mnu_lang]", {radioItem("[mnu_lang_eng]", english), radioItem("[mnu_lang_fra]", french),
                             radioItem("[mnu_lang_ger]", german)}),
    };
    return menu;
}

// Language::german, for example, checks the item with command 40026.
void markLanguage(MenuHost* menu, Language language)
{
    if (menu != nullptr && menu->isMenu())
        menu->setChecked(menuCommandOf(language), true);
}
