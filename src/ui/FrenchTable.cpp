/*
 * Builds the French counterpart of englishTable in the same way: a new builder, one pair of key
 * and text after another, and the builder's text as the result. The keys and their order match the
 * English table, so both have to be changed together. Accented letters are written as hex escapes
 * of one byte each, which keeps the result in its code page however the source file is saved. Such
 * an escape runs on through every following hex digit, 0 to 9 and A to F in either case, so a
 * literal is closed and reopened wherever the next letter is one of these.
 */
#include "ui/BuiltInTables.h"

#include "ui/TableTextBuilder.h"

// The French texts, in Windows-1252.
// Kept out of the formatter: each key stands on its own line above its text.
// clang-format off
std::string frenchTable(const TableNames& names)
{
    TableTextBuilder table;
    // No split is needed here: "g" is not a hex digit, so the escape ends by itself after E8.
    table.add("[txt_info_gamerules_head]",
              "R\xE8gle du jeu");
    // "fl\xE8" is closed before "ches" because "c" is a hex digit; together they would be read as
    // the single value E8C, too large for a char. In "\xE9t\xE9 est" the "t" and the space end the
    // escapes.
    table.add("[txt_info_gamerules_body]",
              "L'\xE9t\xE9 est arriv\xE9 et tout le monde a soif au Sandolin ! Fais plaisir \xE0 tes clients : sers \xE0 chacun un verre bien frais de Solvanta.\r\n\r\n"
              "Utilise les fl\xE8" "ches haut et bas pour passer d'un bar \xE0 l'autre.\r\n\r\n"
              "Tu as trois vies. Tu en perds une pour chaque verre servi quand personne n'est l\xE0 pour l'attraper, et une pour chaque verre vide que tu ne rattrapes pas.\r\n\r\n"
              "Bonne chance!\r\n\r\n");
    table.add("[txt_info_compoinfo_head]",
              "Info sur le concours");
    // "Oui" quotes the text of [yes] in this table.
    table.add("[txt_info_compoinfo_body]",
              "Veux-tu en savoir plus sur le concours en ligne ? Clique sur Oui pour ouvrir la page du concours dans ton navigateur.\r\n\r\n"
              "Attention : si tu n'es pas encore connect\xE9, ce clic te connecte \xE0 Internet.\r\n\r\n");
    table.add("[txt_info_brimlo_head]",
              std::string("Info sur ") + names.makerDomain);
    // The splicing works as in the English entry, with one more paragraph, whose mail address is
    // put together from "info@" and the domain. The full stop after the address belongs to the
    // sentence.
    table.add("[txt_info_brimlo_body]",
              std::string("BRIMLO propose des jeux publicitaires gratuits.\r\n\r\n"
              "L'inscription sur ") + names.makerWebHost + " est gratuite et peut \xEAtre r\xE9sili\xE9" "e \xE0 tout moment. Les membres re\xE7oivent de nouveaux jeux et participent \xE0 des concours dot\xE9s de prix pour les meilleurs scores de chaque jeu.\r\n\r\n"
              "Tous les droits sur le concept du jeu appartiennent \xE0 BRIMLO (" + names.makerDomain + ").\r\n\r\n"
              "Votre entreprise souhaite avoir son propre jeu ? Commandez-le par e-mail \xE0 info@" + names.makerDomain + ".\r\n\r\n");
    table.add("[ok]",
              "OK");
    table.add("[cancel]",
              "Annuler");
    table.add("[yes]",
              "Oui");
    table.add("[no]",
              "Non");
    table.add("[regquery_head]",
              "Enregistre ton r\xE9sultat");
    table.add("[regquery_body]",
              "Veux-tu enregistrer ton r\xE9sultat et participer au concours? (une connexion Internet est n\xE9" "cessaire)");
    table.add("[reg_head_begin]",
              "Enregistre ton r\xE9sultat (");
    table.add("[reg_head_end]",
              ")");
    // "Nouvel Utilisateur" quotes the caption in [reg_newuser_btn], capitals included.
    table.add("[reg_body]",
              std::string("Seuls les membres de ") + names.makerWebHost + " peuvent enregistrer leur r\xE9sultat. Pas encore membre ? Clique sur Nouvel Utilisateur pour t'inscrire gratuitement. Les membres re\xE7oivent aussi de nouveaux jeux avec des concours. Le programme se connecte tout seul \xE0 Internet.");
    table.add("[reg_newuser_btn]",
              "Nouvel Utilisateur");
    table.add("[reg_sending_btn]",
              "Envoy\xE9...");
    table.add("[reg_again_btn]",
              "Essayer de nouveau");
    table.add("[reg_user_grp]",
              "Utilisateur (addresse e-mail)");
    table.add("[reg_passwd_grp]",
              "Mot de Passe");
    table.add("[regok_head]",
              "Enregistrement OK");
    table.add("[reg_failed_head]",
              "R\xE9sultat non enregistr\xE9");
    table.add("[reg_failed_body]",
              "Ton r\xE9sultat n'a pas pu \xEAtre enregistr\xE9.");
    // A0 is the no-break space. French sets a space before the colon, and this one keeps the colon
    // from wrapping to the start of a line by itself.
    table.add("[reg_failed_noconnection]",
              "Pas de connexion avec le serveur des r\xE9sultats\xA0: v\xE9rifie ta connexion Internet.");
    table.add("[reg_failed_noanswer]",
              "Le serveur des r\xE9sultats n'a pas r\xE9pondu.");
    table.add("[reg_failed_refused]",
              "Le serveur des r\xE9sultats a refus\xE9 le r\xE9sultat");
    // AB and BB are the French quotation marks, with no-break spaces inside them. The literal is
    // also split before "Enregistrement", since a capital E counts as a hex digit too. The quoted
    // name is the caption in [mnu_inet_reg] and [bgrp_reg].
    table.add("[reg_failed_later]",
              "Ton r\xE9sultat est gard\xE9\xA0: r\xE9" "essaie maintenant, ou plus tard avec \xAB\xA0" "Enregistrement r\xE9sultat\xA0\xBB.");
    // Three words need the split: before the "c" of "charger", the "f" of "fier" and the "e" of
    // "er". The accent in "o\xF9 tu" is ended by the space.
    table.add("[regok_body]",
              std::string("Ton r\xE9sultat a \xE9t\xE9 enregistr\xE9. Tu vas maintenant \xEAtre conduit sur ") + names.makerWebHost + ", o\xF9 tu pourras voir le tableau des meilleurs scores de ce jeu, t\xE9l\xE9" "charger d'autres jeux, d\xE9" "fier tes amis et cr\xE9" "er tes propres tableaux des meilleurs scores.");
    table.add("[mnu_game]",
              "Jeu");
    table.add("[mnu_game_new]",
              "Nouveau jeu (F1)");
    table.add("[mnu_game_start]",
              "Commencer jeu (espace)");
    table.add("[mnu_game_quit]",
              "Quitte (Alt+F4)");
    table.add("[mnu_info]",
              "Info");
    table.add("[mnu_info_gamerules]",
              "Comment jouer");
    table.add("[mnu_info_compoinfo]",
              "Gagne de gros prix!");
    table.add("[mnu_info_brimlo]",
              std::string("Au sujet de ") + names.makerDomain);
    table.add("[mnu_inet]",
              "Internet");
    table.add("[mnu_inet_reg]",
              "Enregistrement r\xE9sultat");
    table.add("[mnu_inet_send]",
              "Envoyer le jeu \xE0 un ami");
    table.add("[mnu_inet_brimlo]",
              names.makerWebHost);
    table.add("[mnu_inet_client]",
              "Solvanta links");
    table.add("[mnu_settings]",
              "Accessoires");
    table.add("[mnu_settings_music]",
              "Musique");
    table.add("[mnu_settings_sfx]",
              "Son FX");
    table.add("[mnu_lang]",
              "Language");
    // The three language names read the same in both tables, each in its own language, so players
    // can find theirs whichever table is in use.
    table.add("[mnu_lang_eng]",
              "English");
    table.add("[mnu_lang_ger]",
              "Deutsch");
    table.add("[mnu_lang_fra]",
              "Fran\xE7" "ais");
    table.add("[bgrp_gamerules]",
              "Comment jouer");
    // Unlike a hex escape, \n is complete after one letter, so "gros" can follow it directly.
    table.add("[bgrp_compoinfo]",
              "Gagne de\ngros prix!");
    table.add("[bgrp_reg]",
              "Enregistrement r\xE9sultat");
    // The line feed and the accented letter are two separate escapes; the space after E0 ends the
    // second.
    table.add("[bgrp_send]",
              "Envoyer le jeu\n\xE0 un ami");
    table.add("[bgrp_brimlowww]",
              names.makerWebHost);
    table.add("[bgrp_clientwww]",
              "Solvanta links");
    table.add("[sendgame_head]",
              "Envoyer le jeu \xE0 un ami");
    // "Envoi" quotes [sendgame_send]. The order of the two fields is assumed here and in both
    // [sendgame_bad_...] texts, as in English.
    table.add("[sendgame_body]",
              "Tape ton adresse e-mail dans le premier champ et celle de ton ami dans le second, puis clique sur Envoi. Le programme se connecte \xE0 Internet et le serveur envoie le jeu \xE0 ton ami, avec ton nom comme exp\xE9" "diteur.\r\n\r\n");
    table.add("[sendgame_sender]",
              "Ton adresse e-mail (exp\xE9" "diteur):");
    table.add("[sendgame_recipient]",
              "L'adresse e-mail de ton ami (destinataire):");
    table.add("[sendgame_send]",
              "Envoi");
    table.add("[web_failed_head]",
              "Page web non ouverte");
    table.add("[web_failed_body]",
              "La page web n'a pas pu \xEAtre ouverte\xA0: aucun navigateur web n'a pu \xEAtre lanc\xE9. V\xE9rifie qu'un navigateur web est install\xE9.");
    table.add("[sendgame_bad_sender]",
              "Tape ta propre adresse e-mail dans le premier champ, par exemple nom@exemple.org.");
    table.add("[sendgame_bad_recipient]",
              "Tape l'adresse e-mail de ton ami dans le second champ, par exemple nom@exemple.org.");
    table.add("[sent_head]",
              "Le jeu a \xE9t\xE9 envoy\xE9");
    table.add("[sent_body]",
              "Veux-tu envoyer le jeu  \xE0 d'autres amis?");
    // The text is taken once all the pairs are in, so a new pair has to be added above this line
    // to be part of the result.
    return table.text();
}
// clang-format on
