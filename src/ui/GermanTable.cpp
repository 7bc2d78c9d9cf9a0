/*
 * Builds the German string table as one text: each add pairs a key with its text, and the joined
 * result is returned. Dialogs and the menu ask for texts by these keys, and StringTable::lookup
 * compares them exactly, so a key renamed here must be renamed there too. Host and domain names
 * come in through the parameter. Letters outside ASCII are hex escapes, which StringTable::parse
 * turns into UTF-8.
 */
#include "ui/BuiltInTables.h"

#include "ui/TableTextBuilder.h"

// The German texts, in Windows-1252.
// Kept out of the formatter: each key stands on its own line above its text.
// clang-format off
std::string germanTable(const TableNames& names)
{
    // StringTable::parse splits a table at |key| and |str|, so neither marker may occur inside a
    // key or a text. Its lookup stops at the first match, so a second entry under the same key
    // would not be found.
    TableTextBuilder table;
    table.add("[txt_info_gamerules_head]",
              "Spielanleitung");
    // The literal is split after \xFC because a hex escape takes in every hex digit that follows:
    // unsplit, the c of "ck" would make it \xFCc, too large for a char.
    table.add("[txt_info_gamerules_body]",
              "[German instructions]\r\n\r\n"
              "Viel Gl\xFC" "ck! \r\n");
    table.add("[txt_info_compoinfo_head]",
              "Informationen zum Wettbewerb");
    table.add("[txt_info_compoinfo_body]",
              "[German competition info]\r\n\r\n");
    // Starting from a std::string makes the + a concatenation, which a bare literal and a char
    // pointer would not allow.
    table.add("[txt_info_brimlo_head]",
              std::string("\xDC" "ber ") + names.makerDomain);
    // Adjacent literals are joined before any + is applied, so the first two are one argument.
    // \xDF before "ig" needs no split, since i is no hex digit; \xF6 before "chte" does.
    table.add("[txt_info_brimlo_body]",
              std::string("BRIMLO bietet kostenlose Werbespiele an.\r\n\r\n"
              "Die Mitgliedschaft bei ") + names.makerWebHost + " ist kostenlos und kann jederzeit beendet werden. Als Mitglied erhalten Sie regelm\xE4\xDFig neue Spiele und k\xF6nnen bei Gewinnspielen um Preise f\xFCr die besten Ergebnisse jedes Spiels mitmachen.\r\n\r\n"
              "Alle Rechte am Spielkonzept liegen bei BRIMLO (" + names.makerDomain + ").\r\n\r\n"
              "M\xF6" "chte Ihr Unternehmen ein eigenes Spiel f\xFCr seine Kunden? Bestellen Sie es einfach per E-Mail bei info@" + names.makerDomain + ".");
    // StringTable::load also hands this text and the next three to the message boxes as their
    // button words.
    table.add("[ok]",
              "OK");
    table.add("[cancel]",
              "Abbruch");
    table.add("[yes]",
              "Ja");
    table.add("[no]",
              "Nein");
    table.add("[regquery_head]",
              "Spielstand speichern");
    table.add("[regquery_body]",
              "Wollen Sie den Spielstand speichern und am Wettbewerb teilnehmen? (Daf\xFCr m\xFCssen Sie online sein)");
    // RegistrationDialog::opened puts the score between this text and the next: 1200 gives
    // "Spielstand speichern (1200)".
    table.add("[reg_head_begin]",
              "Spielstand speichern (");
    table.add("[reg_head_end]",
              ")");
    table.add("[reg_body]",
              std::string("Nur Mitglieder von ") + names.makerWebHost + " k\xF6nnen ihren Spielstand speichern. Noch kein Mitglied? Mit einem Klick auf Neuer Spieler melden Sie sich kostenlos an. Mitglieder erhalten au\xDF" "erdem neue Spiele mit Wettbewerben. Das Programm geht von selbst online.");
    // [reg_body] quotes this caption word for word, so the two have to change together.
    table.add("[reg_newuser_btn]",
              "Neuer Spieler");
    // Replaces [ok] on the same button while a submission runs; [reg_again_btn] follows when the
    // score was not taken.
    table.add("[reg_sending_btn]",
              "Verschicken...");
    table.add("[reg_again_btn]",
              "Bitte nochmals versuchen");
    table.add("[reg_user_grp]",
              "Spielername (E-Mail Adresse)");
    table.add("[reg_passwd_grp]",
              "Password");
    table.add("[regok_head]",
              "Die Registrierung ist erfolgt");
    table.add("[reg_failed_head]",
              "Spielstand nicht gespeichert");
    table.add("[reg_failed_body]",
              "Ihr Spielstand konnte nicht gespeichert werden.");
    table.add("[reg_failed_noconnection]",
              "Keine Verbindung zum Spielstand-Server: Bitte pr\xFC" "fen Sie Ihre Internetverbindung.");
    table.add("[reg_failed_noanswer]",
              "Der Spielstand-Server hat nicht geantwortet.");
    // Has no full stop because RegistrationDialog::reason appends the code and the stop, as in "
    // (HTTP 404).". The two reasons above are shown as they are and bring their own.
    table.add("[reg_failed_refused]",
              "Der Spielstand-Server hat den Spielstand abgelehnt");
    // \x84 and \x93 are the German quotation marks of Windows-1252. They enclose the caption of
    // [mnu_inet_reg], which has to read the same.
    table.add("[reg_failed_later]",
              "Ihr Spielstand bleibt erhalten: Versuchen Sie es jetzt noch einmal oder sp\xE4ter mit \x84Spielstand speichern\x93.");
    table.add("[regok_body]",
              std::string("Ihr Spielstand wurde gespeichert. Sie werden jetzt zu ") + names.makerWebHost + " weitergeleitet. Dort sehen Sie die Bestenliste dieses Spiels, k\xF6nnen weitere Spiele herunterladen, Freunde herausfordern und eigene Bestenlisten anlegen.");
    // The [mnu_ keys are the captions that mainMenu gives its items; StringTable::translateMenu
    // looks each one up and puts the text in its place.
    table.add("[mnu_game]",
              "Spiel");
    table.add("[mnu_game_new]",
              "Neues Spiel (F1)");
    table.add("[mnu_game_start]",
              "Spiel starten (Leertaste)");
    table.add("[mnu_game_quit]",
              "Abbruch (Alt+F4)");
    table.add("[mnu_info]",
              "Information");
    table.add("[mnu_info_gamerules]",
              "Spielanleitung");
    table.add("[mnu_info_compoinfo]",
              "[win great prizes]");
    table.add("[mnu_info_brimlo]",
              std::string("\xDC" "ber ") + names.makerDomain);
    table.add("[mnu_inet]",
              "Internet");
    table.add("[mnu_inet_reg]",
              "Spielstand speichern");
    table.add("[mnu_inet_send]",
              "Schicken Sie das Spiel einem Bekannten");
    table.add("[mnu_inet_brimlo]",
              names.makerWebHost);
    table.add("[mnu_inet_client]",
              names.clientWebHost);
    table.add("[mnu_settings]",
              "Einstellungen");
    table.add("[mnu_settings_music]",
              "Musik");
    table.add("[mnu_settings_sfx]",
              "Soundfunktion");
    table.add("[mnu_lang]",
              "Language");
    table.add("[mnu_lang_eng]",
              "English");
    table.add("[mnu_lang_ger]",
              "Deutsch");
    table.add("[mnu_lang_fra]",
              "Fran\xE7" "ais");
    table.add("[bgrp_gamerules]",
              "Spielanleitung");
    table.add("[bgrp_compoinfo]",
              "[win great\nprizes!]");
    table.add("[bgrp_reg]",
              "Spielstand speichern");
    // The \n breaks the caption into two lines; the same words under [mnu_inet_send] stay on one.
    table.add("[bgrp_send]",
              "Schicken Sie das\nSpiel einem Bekannten");
    table.add("[bgrp_brimlowww]",
              names.makerWebHost);
    table.add("[bgrp_clientwww]",
              names.clientWebHost);
    table.add("[sendgame_head]",
              "Schicken Sie das Spiel einem Bekannten");
    // Names the button of [sendgame_send] and the order of the two edits, so it depends on both.
    table.add("[sendgame_body]",
              "Geben Sie im ersten Feld Ihre eigene E-Mail Adresse und im zweiten die Adresse Ihres Bekannten ein und klicken Sie auf Abschicken. Das Programm geht online, und der Server schickt Ihrem Bekannten das Spiel mit Ihnen als Absender.\r\n\r\n");
    table.add("[sendgame_sender]",
              "Ihre E-Mail Adresse (Absender):");
    table.add("[sendgame_recipient]",
              "Die E-Mail Adresse des Empf\xE4ngers");
    table.add("[sendgame_send]",
              "Abschicken");
    table.add("[web_failed_head]",
              "Webseite nicht ge\xF6" "ffnet");
    table.add("[web_failed_body]",
              "Die Webseite konnte nicht ge\xF6" "ffnet werden: Es lie\xDF sich kein Webbrowser starten. Bitte pr\xFC" "fen Sie, ob ein Webbrowser installiert ist.");
    table.add("[sendgame_bad_sender]",
              "Bitte geben Sie im ersten Feld Ihre eigene E-Mail Adresse ein, zum Beispiel name@beispiel.de.");
    table.add("[sendgame_bad_recipient]",
              "Bitte geben Sie im zweiten Feld die E-Mail Adresse Ihres Bekannten ein, zum Beispiel name@beispiel.de.");
    table.add("[sent_head]",
              "Das Spiel wurde verschickt");
    // Has to remain a yes-or-no question: SendGameDialog::send closes the dialog on No and
    // otherwise empties the recipient for another address.
    table.add("[sent_body]",
              "M\xF6" "chten Sie das Spiel jetzt noch jemandem schicken?");
    return table.text();
}
// clang-format on
