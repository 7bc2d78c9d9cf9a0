#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/BuiltInTables.h"
#include "ui/StringTable.h"

namespace
{
const TableNames names{"www.maker.test", "maker.test", "www.client.test"};

const Language languages[] = {Language::english, Language::french, Language::german};

std::string textOf(Language language, const char* key)
{
    StringTable table;
    table.load(builtInTable(language, names));
    return table.lookup(key);
}

TEST(BuiltInTables, HoldTheSameKeysInTheSameOrder)
{
    const std::vector<std::string> expected{
        "[txt_info_gamerules_head]", "[txt_info_gamerules_body]", "[txt_info_compoinfo_head]",
        "[txt_info_compoinfo_body]", "[txt_info_brimlo_head]", "[txt_info_brimlo_body]", "[ok]",
        "[cancel]", "[yes]", "[no]", "[regquery_head]", "[regquery_body]", "[reg_head_begin]",
        "[reg_head_end]", "[reg_body]", "[reg_newuser_btn]", "[reg_sending_btn]", "[reg_again_btn]",
        "[reg_user_grp]", "[reg_passwd_grp]", "[regok_head]", "[regok_body]", "[mnu_game]",
        "[mnu_game_new]", "[mnu_game_start]", "[mnu_game_quit]", "[mnu_info]", "[mnu_info_gamerules]",
        "[mnu_info_compoinfo]", "[mnu_info_brimlo]", "[mnu_inet]", "[mnu_inet_reg]", "[mnu_inet_send]",
        "[mnu_inet_brimlo]", "[mnu_inet_client]", "[mnu_settings]", "[mnu_settings_music]",
        "[mnu_settings_sfx]", "[mnu_lang]", "[mnu_lang_eng]", "[mnu_lang_ger]", "[mnu_lang_fra]",
        "[bgrp_gamerules]", "[bgrp_compoinfo]", "[bgrp_reg]", "[bgrp_send]", "[bgrp_brimlowww]",
        "[bgrp_clientwww]", "[sendgame_head]", "[sendgame_body]", "[sendgame_sender]",
        "[sendgame_recipient]", "[sendgame_send]", "[sent_head]", "[sent_body]",
    };
    ASSERT_EQ(expected.size(), 55u);
    for (Language language : languages)
    {
        StringTable table;
        table.load(builtInTable(language, names));
        EXPECT_EQ(table.keys(), expected) << "language " << static_cast<int>(language);
    }
}

TEST(BuiltInTables, HoldTheListedTextsExactly)
{
    struct Row
    {
        const char* key;
        const char* english;
        const char* french;
        const char* german;
    };
    const Row rows[] = {
        {"[txt_info_gamerules_head]", "How to play", "R\xE8gle du jeu", "Spielanleitung"},
        {"[txt_info_compoinfo_head]", "Info about competition", "Info sur le concours", "Informationen zum Wettbewerb"},
        {"[ok]", "OK", "OK", "OK"},
        {"[cancel]", "Cancel", "Annuler", "Abbruch"},
        {"[yes]", "Yes", "Oui", "Ja"},
        {"[no]", "No", "Non", "Nein"},
        {"[regquery_head]", "Register your score", "Enregistre ton r\xE9sultat", "Spielstand speichern"},
        {"[regquery_body]", "Do you want to register your score and join in the competition? (requires Internet connection)", "Veux-tu enregistrer ton r\xE9sultat et participer au concours? (une connexion Internet est n\xE9" "cessaire)", "Wollen Sie den Spielstand speichern und am Wettbewerb teilnehmen? (Daf\xFCr m\xFCssen Sie online sein)"},
        {"[reg_head_begin]", "Register your score (", "Enregistre ton r\xE9sultat (", "Spielstand speichern ("},
        {"[reg_head_end]", ")", ")", ")"},
        {"[reg_newuser_btn]", "New User", "Nouvel Utilisateur", "Neuer Spieler"},
        {"[reg_sending_btn]", "Sending...", "Envoy\xE9...", "Verschicken..."},
        {"[reg_again_btn]", "Try again", "Essayer de nouveau", "Bitte nochmals versuchen"},
        {"[reg_user_grp]", "Username (e-mail address)", "Utilisateur (addresse e-mail)", "Spielername (E-Mail Adresse)"},
        {"[reg_passwd_grp]", "Password", "Mot de Passe", "Password"},
        {"[regok_head]", "Registration OK", "Enregistrement OK", "Die Registrierung ist erfolgt"},
        {"[mnu_game]", "Game", "Jeu", "Spiel"},
        {"[mnu_game_new]", "New game (F1)", "Nouveau jeu (F1)", "Neues Spiel (F1)"},
        {"[mnu_game_start]", "Start game (space)", "Commencer jeu (espace)", "Spiel starten (Leertaste)"},
        {"[mnu_game_quit]", "Quit (Alt+F4)", "Quitte (Alt+F4)", "Abbruch (Alt+F4)"},
        {"[mnu_info]", "Info", "Info", "Information"},
        {"[mnu_info_gamerules]", "How to play", "Comment jouer", "Spielanleitung"},
        {"[mnu_info_compoinfo]", "Win great prizes!", "Gagne de gros prix!", "[win great prizes]"},
        {"[mnu_inet]", "Internet", "Internet", "Internet"},
        {"[mnu_inet_reg]", "Register score", "Enregistrement r\xE9sultat", "Spielstand speichern"},
        {"[mnu_inet_send]", "Send the game to a friend", "Envoyer le jeu \xE0 un ami", "Schicken Sie das Spiel einem Bekannten"},
        {"[mnu_settings]", "Settings", "Accessoires", "Einstellungen"},
        {"[mnu_settings_music]", "Music", "Musique", "Musik"},
        {"[mnu_settings_sfx]", "Sound Fx", "Son FX", "Soundfunktion"},
        {"[mnu_lang]", "Language", "Language", "Language"},
        {"[mnu_lang_eng]", "English", "English", "English"},
        {"[mnu_lang_ger]", "Deutsch", "Deutsch", "Deutsch"},
        {"[mnu_lang_fra]", "Fran\xE7" "ais", "Fran\xE7" "ais", "Fran\xE7" "ais"},
        {"[bgrp_gamerules]", "How to play", "Comment jouer", "Spielanleitung"},
        {"[bgrp_compoinfo]", "Win great\nprizes!", "Gagne de\ngros prix!", "[win great\nprizes!]"},
        {"[bgrp_reg]", "Register score", "Enregistrement r\xE9sultat", "Spielstand speichern"},
        {"[bgrp_send]", "Send the game\nto a friend", "Envoyer le jeu\n\xE0 un ami", "Schicken Sie das\nSpiel einem Bekannten"},
        {"[sendgame_head]", "Send the game to a friend", "Envoyer le jeu \xE0 un ami", "Schicken Sie das Spiel einem Bekannten"},
        {"[sendgame_sender]", "Your e-mail address (sender):", "Ton adresse e-mail (exp\xE9" "diteur):", "Ihre E-Mail Adresse (Absender):"},
        {"[sendgame_recipient]", "Your friend's e-mail address (recipient):", "L'adresse e-mail de ton ami (destinataire):", "Die E-Mail Adresse des Empf\xE4ngers"},
        {"[sendgame_send]", "Send", "Envoi", "Abschicken"},
        {"[sent_head]", "The game has been sent", "Le jeu a \xE9t\xE9 envoy\xE9", "Das Spiel wurde verschickt"},
        {"[sent_body]", "Do you want to send the game to more friends now?", "Veux-tu envoyer le jeu  \xE0 d'autres amis?", "M\xF6" "chten Sie das Spiel jetzt noch jemandem schicken?"},
    };
    StringTable english, french, german;
    english.load(englishTable(names));
    french.load(frenchTable(names));
    german.load(germanTable(names));
    for (const Row& row : rows)
    {
        EXPECT_EQ(english.lookup(row.key), row.english) << row.key;
        EXPECT_EQ(french.lookup(row.key), row.french) << row.key;
        EXPECT_EQ(german.lookup(row.key), row.german) << row.key;
    }
}

TEST(BuiltInTables, ComposeTheWebNamesIntoTheirTexts)
{
    struct Row
    {
        Language language;
        const char* key;
        std::string text;
    };
    const Row rows[] = {
        {Language::english, "[txt_info_brimlo_head]", "About maker.test"},
        {Language::french, "[txt_info_brimlo_head]", "Info sur maker.test"},
        {Language::german, "[txt_info_brimlo_head]", "\xDC" "ber maker.test"},
        {Language::english, "[mnu_info_brimlo]", "About maker.test"},
        {Language::french, "[mnu_info_brimlo]", "Au sujet de maker.test"},
        {Language::german, "[mnu_info_brimlo]", "\xDC" "ber maker.test"},
        {Language::english, "[mnu_inet_brimlo]", "www.maker.test"},
        {Language::german, "[bgrp_brimlowww]", "www.maker.test"},
        {Language::english, "[mnu_inet_client]", "Solvanta links"},
        {Language::german, "[mnu_inet_client]", "www.client.test"},
        {Language::german, "[bgrp_clientwww]", "www.client.test"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(textOf(row.language, row.key), row.text) << row.key;
}

TEST(BuiltInTables, EndTheLongTextsAsTheDialogsExpect)
{
    struct Row
    {
        Language language;
        const char* key;
        // Each ending starts with the text's last character before its line breaks, so that it
        // pins down exactly how many breaks follow.
        const char* ending;
    };
    const Row rows[] = {
        {Language::english, "[txt_info_gamerules_body]", "Good luck!.\r\n\r\n"},
        {Language::french, "[txt_info_gamerules_body]", "Bonne chance!\r\n\r\n"},
        {Language::german, "[txt_info_gamerules_body]", "\r\n\r\nViel Gl\xFC" "ck! \r\n"},
        {Language::english, "[txt_info_compoinfo_body]", ".\r\n\r\n"},
        {Language::french, "[txt_info_compoinfo_body]", ".\r\n\r\n"},
        {Language::german, "[txt_info_compoinfo_body]", "]\r\n\r\n"},
        {Language::english, "[txt_info_brimlo_body]", ".\r\n\r\n"},
        {Language::french, "[txt_info_brimlo_body]", ".\r\n\r\n"},
        {Language::german, "[txt_info_brimlo_body]", "."},
        {Language::english, "[sendgame_body]", ".\r\n\r\n"},
        {Language::french, "[sendgame_body]", ".\r\n\r\n"},
        {Language::german, "[sendgame_body]", ".\r\n\r\n"},
    };
    for (const Row& row : rows)
    {
        const std::string text = textOf(row.language, row.key);
        const std::string ending = row.ending;
        ASSERT_GE(text.size(), ending.size()) << row.key;
        EXPECT_EQ(text.substr(text.size() - ending.size()), ending) << row.key;
    }
    EXPECT_EQ(textOf(Language::german, "[txt_info_gamerules_body]"),
              "[German instructions]\r\n\r\nViel Gl\xFC" "ck! \r\n");
    EXPECT_EQ(textOf(Language::german, "[txt_info_compoinfo_body]"), "[German competition info]\r\n\r\n");

    const char* withoutBreak[] = {"[regquery_body]", "[reg_body]", "[regok_body]", "[sent_body]"};
    for (Language language : languages)
    {
        for (const char* key : withoutBreak)
        {
            const std::string text = textOf(language, key);
            EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << key;
        }
    }
}

TEST(BuiltInTables, UseOnlyWindowsLineBreaksAndSingleByteLetters)
{
    for (Language language : languages)
    {
        StringTable table;
        table.load(builtInTable(language, names));
        for (std::size_t index = 0; index < table.texts().size(); ++index)
        {
            const std::string& key = table.keys()[index];
            const std::string& text = table.texts()[index];
            const bool isButtonCaption = key.rfind("[bgrp_", 0) == 0;
            for (std::size_t at = 0; at < text.size(); ++at)
            {
                const auto byte = static_cast<unsigned char>(text[at]);
                // A lone LF only breaks button captions; everywhere else lines break with CR LF.
                if (byte == '\n' && !isButtonCaption)
                {
                    EXPECT_TRUE(at > 0 && text[at - 1] == '\r') << key;
                }
                if (byte == '\r')
                {
                    EXPECT_TRUE(at + 1 < text.size() && text[at + 1] == '\n') << key;
                }
                // UTF-8 would show here as a lead byte 0xC2 or 0xC3 (Â, Ã), letters no text uses.
                EXPECT_TRUE(byte != 0xC2 && byte != 0xC3) << key;
            }
            EXPECT_LE(text.size(), 1200u) << key;
            if (isButtonCaption)
            {
                EXPECT_LT(text.size(), 50u) << key << " would not fit its button";
            }
        }
    }
    EXPECT_EQ(textOf(Language::french, "[mnu_lang_fra]"), "Fran\xE7" "ais");
}

TEST(BuiltInTables, AreSelectedByTheStoredLanguageNumber)
{
    EXPECT_EQ(languageFromSetting(0), Language::english);
    EXPECT_EQ(languageFromSetting(1), Language::french);
    EXPECT_EQ(languageFromSetting(2), Language::german);
    for (std::uint32_t other : {3u, 7u, 0xFFFFFFFFu})
        EXPECT_FALSE(languageFromSetting(other).has_value()) << other;
}
}
