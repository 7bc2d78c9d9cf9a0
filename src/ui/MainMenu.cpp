#include "ui/MainMenu.h"

namespace
{
MenuItemData item(const char* caption, std::uint16_t command, bool checked = false)
{
    return {caption, command, checked, true, {}};
}

MenuItemData popup(const char* caption, std::vector<MenuItemData> items)
{
    return {caption, 0, false, true, std::move(items)};
}
}

const std::vector<MenuItemData>& mainMenu()
{
    using namespace menuCommand;
    static const std::vector<MenuItemData> menu{
        popup("[mnu_game]",
              {item("[mnu_game_new]", newGame), item("[mnu_game_start]", start), item("[mnu_game_quit]", quit)}),
        popup("[mnu_info]", {item("[mnu_info_gamerules]", gameRules), item("[mnu_info_compoinfo]", competitionInfo),
                             item("[mnu_info_brimlo]", makerInfo)}),
        popup("[mnu_inet]", {item("[mnu_inet_reg]", registerScore), item("[mnu_inet_send]", sendGame),
                             item("[mnu_inet_brimlo]", makerSite), item("[mnu_inet_client]", clientSite)}),
        popup("[mnu_settings]",
              {item("[mnu_settings_music]", music, true), item("[mnu_settings_sfx]", soundEffects, true)}),
        // A blank, inactive item keeps the language menu apart from the others.
        {" ", 0, false, false, {}},
        popup("[mnu_lang]",
              {item("[mnu_lang_eng]", english), item("[mnu_lang_fra]", french), item("[mnu_lang_ger]", german)}),
    };
    return menu;
}
