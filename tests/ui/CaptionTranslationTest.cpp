/*
 * Checks that a string table translates the captions of an attached menu and button bar and can
 * always go back to the keys they started with. The captions themselves are the keys, such as
 * "[bgrp_reg]", so the table has to save them before it overwrites them. Loading a language starts
 * again from the saved keys, and clearEntries puts them back. The last tests cover targets that go
 * away while the table lives on, for which they control the lifetimes with inner scopes instead of
 * the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandPanel.h"
#include "backends/headless/HeadlessButtonHost.h"
#include "backends/headless/HeadlessMenu.h"
#include "platform/Service.h"
#include "ui/BuiltInTables.h"
#include "ui/ButtonBar.h"
#include "ui/MainMenu.h"
#include "ui/StringTable.h"

namespace
{
const TableNames names{"www.maker.test", "maker.test", "www.client.test"};

std::vector<std::string> captionsOf(ButtonBar& bar)
{
    std::vector<std::string> captions;
    for (BarButton* button : bar.buttons())
        captions.push_back(button->caption());
    return captions;
}

// Reads only the top-level entries by position; textsInWalkOrder also covers the popup items, so
// the indices of the two lists differ.
std::vector<std::string> menuBarTexts(const HeadlessMenu& menu)
{
    std::vector<std::string> texts;
    for (int position = 0; position < menu.itemCount(); ++position)
        texts.push_back(menu.itemText(position));
    return texts;
}

class CaptionTranslation : public ::testing::Test
{
protected:
    // The controls are created before the first load, so a translation has to reach existing
    // controls as well as the buttons.
    CaptionTranslation()
    {
        setUpCommandPanel(panel);
        panel.createWindows(nullptr);
        strings.attachWindow(&menu);
        strings.attachButtons(&panel);
    }

    void load(Language language) { strings.load(builtInTable(language, names)); }

    HeadlessButtonHost buttonHost;
    ScopedService<ButtonHost> installed{buttonHost};
    HeadlessMenu menu{mainMenu()};
    ButtonBar panel;
    // Declared after the menu and the panel, so it is destroyed before them and its attached
    // targets still exist at that moment.
    StringTable strings;
    // Taken from a second, untouched menu, so these are the keys whatever the table has done to
    // the attached one.
    const std::vector<std::string> keysInWalkOrder = HeadlessMenu(mainMenu()).textsInWalkOrder();
    const std::vector<std::string> panelKeys = {"[bgrp_gamerules]", "[bgrp_compoinfo]", "[bgrp_reg]",
                                                "[bgrp_brimlowww]", "[bgrp_clientwww]", "[bgrp_send]"};
};

TEST_F(CaptionTranslation, TranslatesTheMenuBarAndKeepsTheBlankSpacer)
{
    load(Language::english);
    EXPECT_EQ(menuBarTexts(menu), (std::vector<std::string>{"Game", "Info", "Internet", "Settings", " ", "Language"}));
    load(Language::german);
    EXPECT_EQ(menuBarTexts(menu),
              (std::vector<std::string>{"Spiel", "Information", "Internet", "Einstellungen", " ", "Language"}));
    // Position 4 is the blank spacer, which stays disabled. The two loads account for the two
    // redraws, so attaching the menu caused none.
    EXPECT_FALSE(menu.isEnabled(4));
    EXPECT_EQ(menu.redrawCount(), 2);
}

TEST_F(CaptionTranslation, TranslatesEveryPopupItemAndThePanel)
{
    load(Language::french);
    const std::vector<std::string> texts = menu.textsInWalkOrder();
    ASSERT_EQ(texts.size(), 21u);
    EXPECT_EQ(texts[1], "Nouveau jeu (F1)");
    EXPECT_EQ(texts[11], "www.maker.test");
    // The literal is split because the "a" that follows is a hex digit and would otherwise become
    // part of the \xA7 escape.
    EXPECT_EQ(texts[19], "Fran\xC3\xA7"
                         "ais");
    EXPECT_EQ(captionsOf(panel),
              (std::vector<std::string>{"Comment jouer", "Gagne de\ngros prix!", "Enregistrement r\xC3\xA9sultat",
                                        "www.maker.test", "Solvanta links", "Envoyer le jeu\n\xC3\xA0 un ami"}));
    // The controls show what the buttons hold.
    std::vector<std::string> shown;
    for (const HeadlessButtonHost::Button* control : buttonHost.buttons())
        shown.push_back(control->caption);
    EXPECT_EQ(shown, captionsOf(panel));
}

TEST_F(CaptionTranslation, StartsEveryLoadFromTheKeys)
{
    load(Language::french);
    const std::vector<std::string> firstFrench = menu.textsInWalkOrder();
    const std::vector<std::string> firstFrenchPanel = captionsOf(panel);
    // English lies between the two French loads. If a load looked up the visible texts instead of
    // the keys, the second French one would find "Game" where it needs "[mnu_game]".
    load(Language::english);
    EXPECT_EQ(strings.savedMenuCaptions(), keysInWalkOrder);
    load(Language::french);
    EXPECT_EQ(strings.savedMenuCaptions(), keysInWalkOrder);
    EXPECT_EQ(menu.textsInWalkOrder(), firstFrench);
    EXPECT_EQ(captionsOf(panel), firstFrenchPanel);

    strings.clearEntries();
    EXPECT_EQ(menu.textsInWalkOrder(), keysInWalkOrder);
    EXPECT_EQ(captionsOf(panel), panelKeys);
}

TEST_F(CaptionTranslation, KeepsCheckMarksAcrossLanguageSwitches)
{
    // Only music is switched off, so the test can tell a mark that was kept from marks that were
    // all reset or all cleared.
    menu.setChecked(menuCommand::music, false);
    load(Language::german);
    load(Language::english);
    EXPECT_FALSE(menu.isChecked(menuCommand::music));
    EXPECT_TRUE(menu.isChecked(menuCommand::soundEffects));
}

TEST_F(CaptionTranslation, ShowsMissingTranslationsForUnknownKeys)
{
    // The table holds a single key, so every other key shows the missing text. The spacer, at
    // index 16 in walk order, is no key and stays a blank.
    strings.load("|key|[mnu_game]|str|Partie");
    const std::vector<std::string> texts = menu.textsInWalkOrder();
    EXPECT_EQ(texts[0], "Partie");
    EXPECT_EQ(texts[1], StringTable::missingText);
    EXPECT_EQ(texts[16], " ");
    EXPECT_EQ(captionsOf(panel)[0], StringTable::missingText);
}

TEST_F(CaptionTranslation, LeavesButtonsWithEmptyCaptionsAlone)
{
    ButtonBar bar;
    bar.configure(0, 0, 50);
    bar.addButton(new BarButton("[yes]", 1), 20);
    bar.addButton(new BarButton("", 2), 20);
    bar.addButton(new BarButton("[no]", 3), 20);
    // A translation may itself be empty; restoring must still give each button its own key.
    StringTable table;
    table.attachButtons(&bar);
    // After this load the first two buttons both show an empty caption, although only the first
    // has a key. The next load must give "Ja" to the first and leave the second empty.
    table.load("|key|[yes]|str||key|[no]|str|Nein");
    EXPECT_EQ(captionsOf(bar), (std::vector<std::string>{"", "", "Nein"}));
    table.load("|key|[yes]|str|Ja|key|[no]|str|Nein");
    EXPECT_EQ(captionsOf(bar), (std::vector<std::string>{"Ja", "", "Nein"}));
    table.clearEntries();
    EXPECT_EQ(captionsOf(bar), (std::vector<std::string>{"[yes]", "", "[no]"}));
}

TEST_F(CaptionTranslation, ReplacesTranslationsTooLongForAButton)
{
    // The 50 characters exceed a button's limit of 49, so the button shows the replacement text;
    // its key is saved apart from that and comes back intact.
    strings.load("|key|[bgrp_reg]|str|" + std::string(50, 'x'));
    EXPECT_EQ(captionsOf(panel)[2], BarButton::captionTooLong);
    strings.clearEntries();
    EXPECT_EQ(captionsOf(panel)[2], "[bgrp_reg]");
}

TEST(CaptionTranslationLifetime, WritesNothingBackWhenTheWindowIsGone)
{
    HeadlessButtonHost buttonHost;
    ScopedService<ButtonHost> installed{buttonHost};
    HeadlessMenu menu{mainMenu()};
    {
        StringTable table;
        table.attachWindow(&menu);
        table.load(builtInTable(Language::english, names));
        // Ends the menu's window but not the object, so its last text can still be read. Neither
        // the German load nor the table's destruction at the end of the scope may change it.
        menu.destroy();
        table.load(builtInTable(Language::german, names));
    }
    EXPECT_EQ(menu.itemText(0), "Game");

    // A menu that no longer exists is not taken on.
    StringTable later;
    later.attachWindow(&menu);
    later.load(builtInTable(Language::german, names));
    EXPECT_EQ(menu.itemText(0), "Game");
}
}

namespace
{
TEST(CaptionTranslationLifetime, ForgetsAPanelThatWasDetached)
{
    HeadlessButtonHost buttonHost;
    ScopedService<ButtonHost> installed{buttonHost};
    StringTable table;
    {
        ButtonBar first;
        setUpCommandPanel(first);
        table.attachButtons(&first);
        table.load(builtInTable(Language::english, names));
        // The panel is detached while it still exists. The later load and clearEntries then have
        // only the second panel to write to, not one that has left its scope.
        table.attachButtons(nullptr);
    }
    ButtonBar second;
    setUpCommandPanel(second);
    table.attachButtons(&second);
    table.load(builtInTable(Language::german, names));
    EXPECT_EQ(captionsOf(second)[0], "Spielanleitung");
    table.clearEntries();
    EXPECT_EQ(captionsOf(second)[0], "[bgrp_gamerules]");
}
}
