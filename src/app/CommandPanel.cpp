/*
 * Fills the panel with one button per table row, in table order. The heights add up to 261, which
 * with the 2 given to configure makes 263, the frame height in Program.cpp.
 */
#include "app/CommandPanel.h"

#include "ui/ButtonBar.h"
#include "ui/MainMenu.h"

void setUpCommandPanel(ButtonBar& panel)
{
    struct PanelButton
    {
        const char* captionKey;
        std::uint16_t command;
        int height;
    };
    using namespace menuCommand;
    static const PanelButton buttons[] = {
        {"[bgrp_gamerules]", gameRules, 37},  {"[bgrp_compoinfo]", competitionInfo, 47},
        {"[bgrp_reg]", registerScore, 47},    {"[bgrp_brimlowww]", makerSite, 37},
        {"[bgrp_clientwww]", clientSite, 37}, {"[bgrp_send]", sendGame, 56},
    };
    panel.configure(422, 2, 125);
    for (const PanelButton& button : buttons)
        panel.addButton(new BarButton(button.captionKey, button.command), button.height);
}
