/*
 * Guards the texts built into the program in English, French and German. The tests check that the
 * languages share one list of keys, that the menu and the button panel find a text for each key
 * they use, and that wording, line breaks and lengths are as the dialogs and buttons need them.
 * The tables are written in Windows-1252 but StringTable holds UTF-8, so a test converts either
 * the loaded text or its own expectation before comparing. Several checks lean on others: the one
 * for the menu and panel looks only at English, because the key lists are proved equal elsewhere.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/CommandPanel.h"
#include "platform/TextEncoding.h"
#include "ui/BarButton.h"
#include "ui/BuiltInTables.h"
#include "ui/ButtonBar.h"
#include "ui/MainMenu.h"
#include "ui/StringTable.h"

namespace
{
// Made-up names, so that a text containing one can only have got it from here and not from wording
// fixed in a table.
const TableNames names{"www.maker.test", "maker.test", "www.client.test"};

// Tests that loop over the languages use this list, so a new language is not covered by them until
// it is added here.
const Language languages[] = {Language::english, Language::french, Language::german};

// The texts below are written as the tables write them, in Windows-1252; the loaded table holds
// them in UTF-8.
std::string textOf(Language language, const char* key)
{
    // A fresh table is loaded for each call, so nothing carries over from one language to the
    // next. An unknown key does not fail here: lookup answers with its missing text, which then
    // shows up as a mismatch in the caller.
    StringTable table;
    table.load(builtInTable(language, names));
    return utf8ToWindows1252(table.lookup(key));
}

// A usual key is lower-case words joined by single underscores inside square brackets:
// "[mnu_game_new]" passes, while "[mnu__game]", "[_ok]" and "[Ok]" do not.
bool isWellFormedKey(const std::string& key)
{
    // The minimum of 3 leaves at least one character between the brackets, so front() and back()
    // of the inner text below are never called on an empty string.
    if (key.size() < 3 || key.front() != '[' || key.back() != ']')
        return false;
    const std::string words = key.substr(1, key.size() - 2);
    if (words.front() == '_' || words.back() == '_' || words.find("__") != std::string::npos)
        return false;
    return words.find_first_not_of("abcdefghijklmnopqrstuvwxyz_") == std::string::npos;
}

// Every caption key of the menu, walked item by item with their popups.
void collectMenuKeys(const std::vector<MenuItemData>& items, std::vector<std::string>& keys)
{
    for (const MenuItemData& item : items)
    {
        // Only captions that start with a bracket are keys; others are left out. The test for an
        // empty caption must come first, because front() needs a character.
        if (!item.caption.empty() && item.caption.front() == '[')
            keys.push_back(item.caption);
        // An item's own key comes before those of its popup, and the recursion ends at an item
        // whose popup is empty.
        collectMenuKeys(item.popup, keys);
    }
}

// What a translator adds to English must be there in every language, and nothing else: the same
// keys in the same order, each once, each a key of the usual form.
TEST(BuiltInTables, EveryLanguageHoldsEveryKeyOfEnglishOnce)
{
    StringTable english;
    english.load(englishTable(names));
    const std::vector<std::string>& keys = english.keys();
    ASSERT_FALSE(keys.empty());
    // A set drops repeats, so it is smaller than the list as soon as one key appears twice.
    std::set<std::string> distinct(keys.begin(), keys.end());
    EXPECT_EQ(distinct.size(), keys.size()) << "a key appears twice";
    for (const std::string& key : keys)
        EXPECT_TRUE(isWellFormedKey(key)) << key;
    for (Language language : languages)
    {
        StringTable table;
        table.load(builtInTable(language, names));
        // Comparing the vectors checks order as well as content. The round for English is not
        // idle: it shows that builtInTable picks the same keys as englishTable.
        EXPECT_EQ(table.keys(), keys) << "language " << static_cast<int>(language);
    }
}

// The menu and the panel are translated by their keys; a key without a text would show as
// "[translation missing]".
TEST(BuiltInTables, HoldEveryKeyOfTheMenuAndThePanel)
{
    std::vector<std::string> used;
    collectMenuKeys(mainMenu(), used);
    ButtonBar panel;
    setUpCommandPanel(panel);
    // Panel captions are added without the bracket test used for the menu, so a button with a
    // plain caption would fail the lookup below.
    for (BarButton* button : panel.buttons())
        used.push_back(button->caption());
    // Without this an empty walk would let the loop below pass with nothing checked; more than 6
    // keys shows that something was really collected.
    ASSERT_GT(used.size(), 6u);
    StringTable english;
    english.load(englishTable(names));
    for (const std::string& key : used)
        EXPECT_NE(english.lookup(key), StringTable::missingText) << key;
}

TEST(BuiltInTables, HoldTheListedTextsExactly)
{
    // The texts are Windows-1252 bytes, one per letter, so \xE9 is é.
    struct Row
    {
        const char* key;
        const char* english;
        const char* french;
        const char* german;
    };
    // Some literals are split after an escape because a hex escape swallows every hex digit that
    // follows: "\xE7" and "ais" must stay apart, or the "a" would become part of the number. The
    // German texts in square brackets, such as "[win great prizes]", are the table's actual texts
    // and not keys. Captions under bgrp keys break with a lone LF, unlike the longer texts.
    const Row rows[] = {
        {"[txt_info_gamerules_head]", "How to play", "R\xE8gle du jeu", "Spielanleitung"},
        {"[txt_info_compoinfo_head]", "Info about competition", "Info sur le concours", "Informationen zum Wettbewerb"},
        {"[ok]", "OK", "OK", "OK"},
        {"[cancel]", "Cancel", "Annuler", "Abbruch"},
        {"[yes]", "Yes", "Oui", "Ja"},
        {"[no]", "No", "Non", "Nein"},
        {"[regquery_head]", "Register your score", "Enregistre ton r\xE9sultat", "Spielstand speichern"},
        {"[regquery_body]",
         "Do you want to register your score and join in the competition? (requires Internet connection)",
         "Veux-tu enregistrer ton r\xE9sultat et participer au concours? (une connexion Internet est n\xE9"
         "cessaire)",
         "Wollen Sie den Spielstand speichern und am Wettbewerb teilnehmen? (Daf\xFCr m\xFCssen Sie online sein)"},
        {"[reg_head_begin]", "Register your score (", "Enregistre ton r\xE9sultat (", "Spielstand speichern ("},
        {"[reg_head_end]", ")", ")", ")"},
        {"[reg_newuser_btn]", "New User", "Nouvel Utilisateur", "Neuer Spieler"},
        {"[reg_sending_btn]", "Sending...", "Envoy\xE9...", "Verschicken..."},
        {"[reg_again_btn]", "Try again", "Essayer de nouveau", "Bitte nochmals versuchen"},
        {"[reg_user_grp]", "Username (e-mail address)", "Utilisateur (addresse e-mail)",
         "Spielername (E-Mail Adresse)"},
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
        {"[mnu_inet_send]", "Send the game to a friend", "Envoyer le jeu \xE0 un ami",
         "Schicken Sie das Spiel einem Bekannten"},
        {"[mnu_settings]", "Settings", "Accessoires", "Einstellungen"},
        {"[mnu_settings_music]", "Music", "Musique", "Musik"},
        {"[mnu_settings_sfx]", "Sound Fx", "Son FX", "Soundfunktion"},
        {"[mnu_lang]", "Language", "Language", "Language"},
        {"[mnu_lang_eng]", "English", "English", "English"},
        {"[mnu_lang_ger]", "Deutsch", "Deutsch", "Deutsch"},
        {"[mnu_lang_fra]",
         "Fran\xE7"
         "ais",
         "Fran\xE7"
         "ais",
         "Fran\xE7"
         "ais"},
        {"[bgrp_gamerules]", "How to play", "Comment jouer", "Spielanleitung"},
        {"[bgrp_compoinfo]", "Win great\nprizes!", "Gagne de\ngros prix!", "[win great\nprizes!]"},
        {"[bgrp_reg]", "Register score", "Enregistrement r\xE9sultat", "Spielstand speichern"},
        {"[bgrp_send]", "Send the game\nto a friend", "Envoyer le jeu\n\xE0 un ami",
         "Schicken Sie das\nSpiel einem Bekannten"},
        {"[sendgame_head]", "Send the game to a friend", "Envoyer le jeu \xE0 un ami",
         "Schicken Sie das Spiel einem Bekannten"},
        {"[sendgame_sender]", "Your e-mail address (sender):",
         "Ton adresse e-mail (exp\xE9"
         "diteur):",
         "Ihre E-Mail Adresse (Absender):"},
        {"[sendgame_recipient]", "Your friend's e-mail address (recipient):",
         "L'adresse e-mail de ton ami (destinataire):", "Die E-Mail Adresse des Empf\xE4ngers"},
        {"[sendgame_send]", "Send", "Envoi", "Abschicken"},
        {"[sent_head]", "The game has been sent", "Le jeu a \xE9t\xE9 envoy\xE9", "Das Spiel wurde verschickt"},
        {"[sent_body]", "Do you want to send the game to more friends now?",
         "Veux-tu envoyer le jeu  \xE0 d'autres amis?",
         "M\xF6"
         "chten Sie das Spiel jetzt noch jemandem schicken?"},
    };
    // Here the expected texts are converted to UTF-8 and the loaded ones are left alone, the other
    // way round from textOf.
    StringTable english, french, german;
    english.load(englishTable(names));
    french.load(frenchTable(names));
    german.load(germanTable(names));
    for (const Row& row : rows)
    {
        EXPECT_EQ(english.lookup(row.key), windows1252ToUtf8(row.english)) << row.key;
        EXPECT_EQ(french.lookup(row.key), windows1252ToUtf8(row.french)) << row.key;
        EXPECT_EQ(german.lookup(row.key), windows1252ToUtf8(row.german)) << row.key;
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
    // Not every language composes the same key: the English caption of [mnu_inet_client] is fixed
    // wording, while the German one is the client's web name. The "About" texts use the maker's
    // name without "www", the link captions the one with it.
    const Row rows[] = {
        {Language::english, "[txt_info_brimlo_head]", "About maker.test"},
        {Language::french, "[txt_info_brimlo_head]", "Info sur maker.test"},
        {Language::german, "[txt_info_brimlo_head]",
         "\xDC"
         "ber maker.test"},
        {Language::english, "[mnu_info_brimlo]", "About maker.test"},
        {Language::french, "[mnu_info_brimlo]", "Au sujet de maker.test"},
        {Language::german, "[mnu_info_brimlo]",
         "\xDC"
         "ber maker.test"},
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
    // The endings differ between languages and must not be evened out: the German rules end with a
    // blank and a single break, where English and French have two breaks, and the German
    // [txt_info_brimlo_body] ends in its full stop with no break at all.
    const Row rows[] = {
        {Language::english, "[txt_info_gamerules_body]", "Good luck!.\r\n\r\n"},
        {Language::french, "[txt_info_gamerules_body]", "Bonne chance!\r\n\r\n"},
        {Language::german, "[txt_info_gamerules_body]",
         "\r\n\r\nViel Gl\xFC"
         "ck! \r\n"},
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
        // If the text were shorter than its ending, the unsigned subtraction below would wrap to a
        // huge position and substr would throw, so the test stops here instead.
        ASSERT_GE(text.size(), ending.size()) << row.key;
        EXPECT_EQ(text.substr(text.size() - ending.size()), ending) << row.key;
    }
    // These two German texts are short enough to be compared whole, which also fixes the bracketed
    // words they begin with.
    EXPECT_EQ(textOf(Language::german, "[txt_info_gamerules_body]"), "[German instructions]\r\n\r\nViel Gl\xFC"
                                                                     "ck! \r\n");
    EXPECT_EQ(textOf(Language::german, "[txt_info_compoinfo_body]"), "[German competition info]\r\n\r\n");

    // These texts must stay on one line in each language, so neither CR nor LF may appear anywhere
    // in them, not just at the end.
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
        // texts() and keys() run in parallel: the text at an index belongs to the key at the same
        // index.
        for (std::size_t index = 0; index < table.texts().size(); ++index)
        {
            const std::string& key = table.keys()[index];
            // Back in Windows-1252 each letter is one byte, so the sizes checked below count
            // letters and not UTF-8 bytes.
            const std::string text = utf8ToWindows1252(table.texts()[index]);
            // A search from position 0 backwards matches only at the start, so this is true just
            // for keys beginning with "[bgrp_".
            const bool isButtonCaption = key.rfind("[bgrp_", 0) == 0;
            for (std::size_t at = 0; at < text.size(); ++at)
            {
                // Where char is signed, a byte such as 0xC2 would be negative and never equal the
                // constants below; the cast makes the comparison work.
                const auto byte = static_cast<unsigned char>(text[at]);
                // A lone LF only breaks button captions; everywhere else lines break with CR LF.
                if (byte == '\n' && !isButtonCaption)
                {
                    // The check on at comes first so that an LF at the very start fails instead of
                    // reading before the text.
                    EXPECT_TRUE(at > 0 && text[at - 1] == '\r') << key;
                }
                // The counterpart of the LF check: each CR needs an LF right behind it. It holds
                // for button captions too, which may use a lone LF but not a lone CR.
                if (byte == '\r')
                {
                    EXPECT_TRUE(at + 1 < text.size() && text[at + 1] == '\n') << key;
                }
                // UTF-8 would show here as a lead byte 0xC2 or 0xC3 (Â, Ã), letters no text uses.
                EXPECT_TRUE(byte != 0xC2 && byte != 0xC3) << key;
            }
            // The limit counts every byte, so each CR LF pair takes up two of the 1200.
            EXPECT_LE(text.size(), 1200u) << key;
            if (isButtonCaption)
            {
                // At most 49 characters, with the LF of a two-line caption counted as one of them.
                EXPECT_LT(text.size(), 50u) << key << " would not fit its button";
            }
        }
    }
    // Spot check that an accented letter survives the way into UTF-8 and back as the single byte
    // 0xE7.
    EXPECT_EQ(textOf(Language::french, "[mnu_lang_fra]"), "Fran\xE7"
                                                          "ais");
}

TEST(BuiltInTables, AreSelectedByTheStoredLanguageNumber)
{
    // These numbers are what a stored setting holds, so changing them would switch the language of
    // existing settings.
    EXPECT_EQ(languageFromSetting(0), Language::english);
    EXPECT_EQ(languageFromSetting(1), Language::french);
    EXPECT_EQ(languageFromSetting(2), Language::german);
    // Any other number must give an empty optional and not a Language made by a plain cast. The
    // samples are the first number past the last language, one further on, and the largest 32-bit
    // value.
    for (std::uint32_t other : {3u, 7u, 0xFFFFFFFFu})
        EXPECT_FALSE(languageFromSetting(other).has_value()) << other;
}
}
