/*
 * Builds the complete set of English interface texts as one string. A call makes a new builder,
 * adds one pair of key and text after another and returns the builder's text. The maker's domain
 * and web host arrive through names and are spliced into the texts that mention them, so neither
 * is spelled out here. The keys are the same, and in the same order, as in frenchTable: a key
 * added, renamed or dropped here needs the same change there. Several texts quote the caption of
 * another entry, and nothing checks that the two still agree.
 */
#include "ui/BuiltInTables.h"

#include "ui/TableTextBuilder.h"

// The English texts, in Windows-1252.
// Kept out of the formatter: each key stands on its own line above its text.
// clang-format off
std::string englishTable(const TableNames& names)
{
    TableTextBuilder table;
    table.add("[txt_info_gamerules_head]",
              "How to play");
    // The literals stand side by side without commas, so the compiler joins them into a single
    // argument. Each paragraph ends with two CR LF pairs, which leave an empty line before the
    // next one.
    table.add("[txt_info_gamerules_body]",
              "Summer has come, and everybody at the Sandolin is thirsty! Keep your guests happy: serve each of them an ice-cold glass of Solvanta.\r\n\r\n"
              "Use the up and down arrow keys to move from bar to bar. The space bar starts the game; hold it to fill a glass at the tap and release it to serve the glass.\r\n\r\n"
              "You have three lives. You lose one for every glass you serve when nobody is there to catch it, and one for every empty glass you do not catch.\r\n\r\n"
              "Good luck!.\r\n\r\n");
    table.add("[txt_info_compoinfo_head]",
              "Info about competition");
    // "Click Yes" quotes the text of [yes]; change the two together.
    table.add("[txt_info_compoinfo_body]",
              "Do you want to read about the on-line competition? Click Yes to open the competition page in your web browser.\r\n\r\n"
              "Please note: unless you are already connected, the click connects you to the Internet.\r\n\r\n");
    // The literal is wrapped in std::string so that + joins text. Adding a bare literal to a char
    // pointer would not compile, so the wrapping works for either type of name.
    table.add("[txt_info_brimlo_head]",
              std::string("About ") + names.makerDomain);
    // Neighbouring literals are joined before any + is carried out, so the std::string already
    // holds the first paragraph and "Membership at ". The additions then run from left to right:
    // host, the rest of that paragraph with the start of the next, domain, closing bracket.
    table.add("[txt_info_brimlo_body]",
              std::string("BRIMLO makes free promotional games.\r\n\r\n"
              "Membership at ") + names.makerWebHost + " is free and can be ended at any time. As a member you receive new games and can take part in prize competitions for the best scores of each game.\r\n\r\n"
              "All rights in the game concept belong to BRIMLO (" + names.makerDomain + ").\r\n\r\n");
    table.add("[ok]",
              "OK");
    table.add("[cancel]",
              "Cancel");
    table.add("[yes]",
              "Yes");
    table.add("[no]",
              "No");
    table.add("[regquery_head]",
              "Register your score");
    table.add("[regquery_body]",
              "Do you want to register your score and join in the competition? (requires Internet connection)");
    // Ends with an open bracket that [reg_head_end] closes. Neither half is a complete title
    // alone, so a change to the bracket has to be made in both.
    table.add("[reg_head_begin]",
              "Register your score (");
    table.add("[reg_head_end]",
              ")");
    // "New User" quotes the caption in [reg_newuser_btn]; a player could not find the button if
    // only one of them changed.
    table.add("[reg_body]",
              std::string("Only members of ") + names.makerWebHost + " can register their scores. Not a member yet? Click New User to sign up for free. Members also receive new games with competitions. The program connects to the Internet by itself.");
    table.add("[reg_newuser_btn]",
              "New User");
    table.add("[reg_sending_btn]",
              "Sending...");
    table.add("[reg_again_btn]",
              "Try again");
    table.add("[reg_user_grp]",
              "Username (e-mail address)");
    table.add("[reg_passwd_grp]",
              "Password");
    table.add("[regok_head]",
              "Registration OK");
    table.add("[reg_failed_head]",
              "Score not registered");
    table.add("[reg_failed_body]",
              "Your score could not be registered.");
    table.add("[reg_failed_noconnection]",
              "There is no connection to the score server: please check your Internet connection.");
    table.add("[reg_failed_noanswer]",
              "The score server did not answer.");
    table.add("[reg_failed_refused]",
              "The score server refused the score");
    // The quoted name is the caption in [mnu_inet_reg] and [bgrp_reg]. Its quotation marks are
    // escaped because a bare one would end the literal.
    table.add("[reg_failed_later]",
              "Your score is kept: try again now, or later with \"Register score\".");
    table.add("[regok_body]",
              std::string("Your score has been recorded. You will now be taken to ") + names.makerWebHost + ", where you can see the high-score list of this game, download other games, challenge your friends and make high-score lists of your own.");
    table.add("[mnu_game]",
              "Game");
    // The key in brackets is only part of the caption. Nothing here binds F1, so a changed
    // shortcut must be changed in this text as well.
    table.add("[mnu_game_new]",
              "New game (F1)");
    table.add("[mnu_game_start]",
              "Start game (space)");
    table.add("[mnu_game_quit]",
              "Quit (Alt+F4)");
    table.add("[mnu_info]",
              "Info");
    table.add("[mnu_info_gamerules]",
              "How to play");
    table.add("[mnu_info_compoinfo]",
              "Win great prizes!");
    table.add("[mnu_info_brimlo]",
              std::string("About ") + names.makerDomain);
    table.add("[mnu_inet]",
              "Internet");
    table.add("[mnu_inet_reg]",
              "Register score");
    table.add("[mnu_inet_send]",
              "Send the game to a friend");
    table.add("[mnu_inet_brimlo]",
              names.makerWebHost);
    table.add("[mnu_inet_client]",
              "Solvanta links");
    table.add("[mnu_settings]",
              "Settings");
    table.add("[mnu_settings_music]",
              "Music");
    table.add("[mnu_settings_sfx]",
              "Sound Fx");
    table.add("[mnu_lang]",
              "Language");
    table.add("[mnu_lang_eng]",
              "English");
    table.add("[mnu_lang_ger]",
              "Deutsch");
    // The literal is split because a hex escape takes in every hex digit that follows. Unsplit,
    // the "a" would be read as part of it, giving E7A, which does not fit in a char. E7 alone is
    // the c with cedilla.
    table.add("[mnu_lang_fra]",
              "Fran\xE7" "ais");
    table.add("[bgrp_gamerules]",
              "How to play");
    // The same words as [mnu_info_compoinfo], but broken over two lines by a single line feed, not
    // by the CR LF of the long texts.
    table.add("[bgrp_compoinfo]",
              "Win great\nprizes!");
    table.add("[bgrp_reg]",
              "Register score");
    table.add("[bgrp_send]",
              "Send the game\nto a friend");
    table.add("[bgrp_brimlowww]",
              names.makerWebHost);
    table.add("[bgrp_clientwww]",
              "Solvanta links");
    table.add("[sendgame_head]",
              "Send the game to a friend");
    // "First field" and "second" rely on the sender's field standing before the recipient's.
    // [sendgame_bad_sender] and [sendgame_bad_recipient] count the fields the same way, and "Send"
    // quotes [sendgame_send].
    table.add("[sendgame_body]",
              "Type your own e-mail address in the first field and your friend's address in the second, then click Send. The program goes online and the server mails the game to your friend, naming you as the sender.\r\n\r\n");
    table.add("[sendgame_sender]",
              "Your e-mail address (sender):");
    table.add("[sendgame_recipient]",
              "Your friend's e-mail address (recipient):");
    table.add("[sendgame_send]",
              "Send");
    table.add("[web_failed_head]",
              "Web page not opened");
    table.add("[web_failed_body]",
              "The web page could not be opened: no web browser could be started. Please check that a web browser is installed.");
    table.add("[sendgame_bad_sender]",
              "Please type your own e-mail address in the first field, for example name@example.org.");
    table.add("[sendgame_bad_recipient]",
              "Please type your friend's e-mail address in the second field, for example name@example.org.");
    table.add("[sent_head]",
              "The game has been sent");
    table.add("[sent_body]",
              "Do you want to send the game to more friends now?");
    return table.text();
}
// clang-format on
