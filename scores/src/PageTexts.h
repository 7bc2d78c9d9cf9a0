/*
 * Holds the wording of the server's pages and mails in one compile-time table and makes its lookup
 * keys checkable by the compiler. A string literal given to pageText first becomes a PageTextKey,
 * whose constructor searches the table during compilation. At run time pageText searches the same
 * table again for the row and picks the column by language. The table must stand before the key
 * check, which reads it, and it is inline, so that the sources including this header share one
 * definition.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "PageLanguage.h"

// One text of the server's pages and mails, by key, in the game's three languages.
struct PageTextRow
{
    // The name by which code asks for the text; it isn't translated. Keys must be unique: both
    // searches stop at the first match, so the texts of a second row with the same key would never
    // be shown, and the compiler would not report it. Renaming a key here makes the calls that
    // still use the old one fail to compile, which finds them all. Removing a row has the same
    // effect, but a row that no call uses any more stays unnoticed.
    const char* key;
    // Indexed by the value of PageLanguage: 0 is English, 1 French, 2 German. A row given only two
    // texts would still compile and leave a null pointer in the last place, which a caller would
    // then use as a string. The texts are plain text, not HTML; erase_body, for one, contains
    // double quotes, so a page has to escape them. Values are inserted by position, so each
    // translation needs the same number of "{}" in the same order: in round_running the end of the
    // round comes first and the time left second.
    const char* texts[3];
};

// Kept out of the formatter: one row a key, its three texts side by side.
// clang-format off
inline constexpr PageTextRow pageTextRows[] = {
    {"site_name", {"Sandolin competition", "Concours Sandolin", "Sandolin-Wettbewerb"}},
    {"home_title", {"Sandolin", "Sandolin", "Sandolin"}},
    {"home_body", {"Run the beach bar, serve every customer and register your best score in the competition.", "Tenez le bar de plage, servez chaque client et inscrivez votre meilleur score au concours.", "Führen Sie die Strandbar, bedienen Sie jeden Gast und melden Sie Ihren besten Punktestand beim Wettbewerb an."}},
    {"nav_play", {"Play in the browser", "Jouer dans le navigateur", "Im Browser spielen"}},
    {"nav_competition", {"Competition", "Concours", "Wettbewerb"}},
    {"nav_new_user", {"Sign up", "Inscription", "Registrieren"}},
    {"nav_account", {"Your account", "Votre compte", "Ihr Konto"}},
    {"nav_download", {"Download", "Téléchargement", "Download"}},
    {"competition_title", {"Best scores", "Meilleurs scores", "Bestenliste"}},
    {"competition_empty", {"No score has been registered yet.", "Aucun score n'a encore été inscrit.", "Es wurde noch kein Punktestand angemeldet."}},
    {"round_name", {"Round {}", "Manche {}", "Runde {}"}},
    {"round_all_time", {"All time", "Depuis le début", "Gesamtwertung"}},
    {"round_running", {"ends {} ({} left)", "se termine le {} (encore {})", "endet {} (noch {})"}},
    {"round_final", {"closed {}; these are its final winners", "terminée le {} ; voici ses gagnants définitifs", "beendet {}; dies sind ihre endgültigen Gewinner"}},
    {"round_provisional", {"closed {}; provisional: scores that could still reach the first places wait for their verification", "terminée le {} ; provisoire : des scores qui pourraient encore atteindre les premières places attendent leur vérification", "beendet {}; vorläufig: Punktestände, die noch die ersten Plätze erreichen könnten, warten auf ihre Bestätigung"}},
    {"time_days_hours", {"{} days {} hours", "{} jours {} heures", "{} Tage {} Stunden"}},
    {"time_hours_minutes", {"{} hours {} minutes", "{} heures {} minutes", "{} Stunden {} Minuten"}},
    {"time_minutes", {"{} minutes", "{} minutes", "{} Minuten"}},
    {"account_data", {"Download everything held about you (JSON)", "Télécharger tout ce qui est conservé à votre sujet (JSON)", "Alles herunterladen, was über Sie gespeichert ist (JSON)"}},
    {"account_erase", {"Erase your account", "Effacer votre compte", "Ihr Konto löschen"}},
    {"erase_title", {"Erase your account", "Effacer votre compte", "Ihr Konto löschen"}},
    {"erase_body", {"This erases your e-mail address, your name, your password, your sessions, the devices and addresses you played from, your replays and your scores of the all-time ranking and of running rounds. Your places in closed rounds stay, shown as \"erased player\". This cannot be undone.", "Ceci efface votre adresse e-mail, votre nom, votre mot de passe, vos sessions, les appareils et adresses d'où vous avez joué, vos replays et vos scores du classement général et des manches en cours. Vos places dans les manches terminées restent, affichées comme « erased player ». C'est irréversible.", "Dies löscht Ihre E-Mail-Adresse, Ihren Namen, Ihr Passwort, Ihre Sitzungen, die Geräte und Adressen, von denen Sie gespielt haben, Ihre Aufzeichnungen und Ihre Punktestände der Gesamtwertung und laufender Runden. Ihre Plätze in beendeten Runden bleiben, angezeigt als „erased player“. Dies kann nicht rückgängig gemacht werden."}},
    {"button_erase", {"Erase my account", "Effacer mon compte", "Mein Konto löschen"}},
    {"erase_done", {"Your account has been erased.", "Votre compte a été effacé.", "Ihr Konto wurde gelöscht."}},
    {"column_rank", {"Rank", "Rang", "Platz"}},
    {"column_player", {"Player", "Joueur", "Spieler"}},
    {"column_score", {"Best score", "Meilleur score", "Bester Punktestand"}},
    {"column_date", {"Date", "Date", "Datum"}},
    {"column_proof", {"Proof", "Preuve", "Nachweis"}},
    {"status_verified", {"verified: watch the game", "vérifié : voir la partie", "bestätigt: Spiel ansehen"}},
    {"column_status", {"Status", "Statut", "Status"}},
    {"status_ranked", {"ranked", "classé", "gewertet"}},
    {"status_unranked", {"not ranked", "non classé", "nicht gewertet"}},
    {"new_user_title", {"Sign up for the competition", "Inscription au concours", "Für den Wettbewerb registrieren"}},
    {"new_user_intro", {"Your e-mail address is your user name in the game; the competition shows only the name you choose here.", "Votre adresse e-mail est votre nom d'utilisateur dans le jeu ; le concours n'affiche que le nom que vous choisissez ici.", "Ihre E-Mail-Adresse ist Ihr Benutzername im Spiel; der Wettbewerb zeigt nur den Namen, den Sie hier wählen."}},
    {"field_email", {"E-mail address", "Adresse e-mail", "E-Mail-Adresse"}},
    {"field_display_name", {"Name shown in the competition", "Nom affiché dans le concours", "Im Wettbewerb angezeigter Name"}},
    {"field_password", {"Password (6 to 16 characters)", "Mot de passe (6 à 16 caractères)", "Passwort (6 bis 16 Zeichen)"}},
    {"field_password_again", {"Password again", "Confirmer le mot de passe", "Passwort wiederholen"}},
    {"field_login_name", {"E-mail address", "Adresse e-mail", "E-Mail-Adresse"}},
    {"field_login_password", {"Password", "Mot de passe", "Passwort"}},
    {"button_sign_up", {"Sign up", "S'inscrire", "Registrieren"}},
    {"button_log_in", {"Log in", "Se connecter", "Anmelden"}},
    {"button_send", {"Send", "Envoyer", "Senden"}},
    {"button_set_password", {"Set the password", "Définir le mot de passe", "Passwort festlegen"}},
    {"error_email", {"Please give a valid e-mail address (plain letters, digits and punctuation, with an @).", "Veuillez indiquer une adresse e-mail valide (lettres simples, chiffres et ponctuation, avec un @).", "Bitte geben Sie eine gültige E-Mail-Adresse an (einfache Buchstaben, Ziffern und Satzzeichen, mit @)."}},
    {"error_display_name", {"Please choose a name of 2 to 24 characters in one alphabet, without invisible or direction-changing characters.", "Veuillez choisir un nom de 2 à 24 caractères d'un seul alphabet, sans caractères invisibles ni de changement de direction.", "Bitte wählen Sie einen Namen mit 2 bis 24 Zeichen aus einem Alphabet, ohne unsichtbare oder richtungsändernde Zeichen."}},
    {"error_display_name_taken", {"This name is taken already. Please choose another one.", "Ce nom est déjà pris. Veuillez en choisir un autre.", "Dieser Name ist bereits vergeben. Bitte wählen Sie einen anderen."}},
    {"error_display_name_look_alike", {"This name looks too much like one taken already. Please choose another one.", "Ce nom ressemble trop à un nom déjà pris. Veuillez en choisir un autre.", "Dieser Name sieht einem bereits vergebenen zu ähnlich. Bitte wählen Sie einen anderen."}},
    {"form_refused_title", {"Form refused", "Formulaire refusé", "Formular abgelehnt"}},
    {"form_refused", {"This form has expired or was sent from another site. Open the page again and send the form once more.", "Ce formulaire a expiré ou a été envoyé depuis un autre site. Rouvrez la page et renvoyez le formulaire.", "Dieses Formular ist abgelaufen oder wurde von einer anderen Seite gesendet. Öffnen Sie die Seite erneut und senden Sie das Formular noch einmal."}},
    {"login_paused", {"Logins for this account are paused until {} after too many wrong passwords. You can set a new password here meanwhile.", "Les connexions à ce compte sont suspendues jusqu'à {} après trop de mots de passe erronés. Vous pouvez définir un nouveau mot de passe ici en attendant.", "Anmeldungen für dieses Konto sind nach zu vielen falschen Passwörtern bis {} ausgesetzt. Sie können hier inzwischen ein neues Passwort festlegen."}},
    {"reset_too_many", {"Too many mails were asked for. Please try again in an hour.", "Trop de messages ont été demandés. Veuillez réessayer dans une heure.", "Es wurden zu viele E-Mails angefordert. Bitte versuchen Sie es in einer Stunde erneut."}},
    {"sign_up_too_many", {"Too many sign-ups from here. Please try again in an hour.", "Trop d'inscriptions depuis cet endroit. Veuillez réessayer dans une heure.", "Zu viele Registrierungen von hier. Bitte versuchen Sie es in einer Stunde erneut."}},
    {"send_confirm", {"Send this invitation?", "Envoyer cette invitation ?", "Diese Einladung senden?"}},
    {"button_send_invitation", {"Send the invitation", "Envoyer l'invitation", "Einladung senden"}},
    {"button_log_out", {"Log out", "Se déconnecter", "Abmelden"}},
    {"error_password", {"The password must have 6 to 16 plain characters (letters, digits, punctuation), as the game accepts them.", "Le mot de passe doit comporter 6 à 16 caractères simples (lettres, chiffres, ponctuation), comme le jeu les accepte.", "Das Passwort muss 6 bis 16 einfache Zeichen haben (Buchstaben, Ziffern, Satzzeichen), wie das Spiel sie annimmt."}},
    {"error_password_mismatch", {"The two passwords differ.", "Les deux mots de passe diffèrent.", "Die beiden Passwörter sind verschieden."}},
    {"error_account_exists", {"This e-mail address already has an account.", "Cette adresse e-mail a déjà un compte.", "Für diese E-Mail-Adresse gibt es bereits ein Konto."}},
    {"new_user_done", {"Welcome, {}! You can now register your scores from the game.", "Bienvenue, {} ! Vous pouvez maintenant inscrire vos scores depuis le jeu.", "Willkommen, {}! Sie können Ihre Punktestände jetzt aus dem Spiel anmelden."}},
    {"password_title", {"Forgotten password", "Mot de passe oublié", "Passwort vergessen"}},
    {"password_ask", {"Give the e-mail address of your account: we send it a link to set a new password.", "Indiquez l'adresse e-mail de votre compte : nous y envoyons un lien pour définir un nouveau mot de passe.", "Geben Sie die E-Mail-Adresse Ihres Kontos an: Wir senden einen Link zum Festlegen eines neuen Passworts."}},
    {"password_sent", {"If {} has an account, a mail with a link to set a new password is on its way.", "Si {} a un compte, un message avec un lien pour définir un nouveau mot de passe est en route.", "Falls {} ein Konto hat, ist eine E-Mail mit einem Link zum Festlegen eines neuen Passworts unterwegs."}},
    {"password_mail_subject", {"Your Sandolin password", "Votre mot de passe Sandolin", "Ihr Sandolin-Passwort"}},
    {"password_mail_body", {"Open this link within one hour to set a new password for your Sandolin account: {}", "Ouvrez ce lien dans l'heure pour définir un nouveau mot de passe pour votre compte Sandolin : {}", "Öffnen Sie diesen Link innerhalb einer Stunde, um ein neues Passwort für Ihr Sandolin-Konto festzulegen: {}"}},
    {"reset_title", {"New password", "Nouveau mot de passe", "Neues Passwort"}},
    {"reset_invalid", {"This link is not valid any more. Ask for a new one.", "Ce lien n'est plus valable. Demandez-en un nouveau.", "Dieser Link ist nicht mehr gültig. Fordern Sie einen neuen an."}},
    {"reset_done", {"Your new password is set.", "Votre nouveau mot de passe est défini.", "Ihr neues Passwort ist festgelegt."}},
    {"version_title", {"A new version", "Une nouvelle version", "Eine neue Version"}},
    {"version_body", {"Version {} of Sandolin is out. Download it to go on playing in the competition.", "La version {} de Sandolin est sortie. Téléchargez-la pour continuer à jouer au concours.", "Version {} von Sandolin ist erschienen. Laden Sie sie herunter, um weiter am Wettbewerb teilzunehmen."}},
    {"download_title", {"Download Sandolin", "Télécharger Sandolin", "Sandolin herunterladen"}},
    {"download_body", {"Only the released program can register scores. Get the current release from the maker's site:", "Seul le programme publié peut inscrire des scores. Obtenez la version actuelle sur le site de l'éditeur :", "Nur das veröffentlichte Programm kann Punktestände anmelden. Die aktuelle Version gibt es auf der Seite des Herstellers:"}},
    {"send_title", {"Send the game to a friend", "Envoyer le jeu à un ami", "Das Spiel einem Freund senden"}},
    {"send_done", {"Your invitation is recorded. This mail will be sent:", "Votre invitation est enregistrée. Ce message sera envoyé :", "Ihre Einladung ist gespeichert. Diese E-Mail wird gesendet:"}},
    {"send_invalid", {"Both the sender and the recipient must be valid e-mail addresses.", "L'expéditeur et le destinataire doivent être des adresses e-mail valides.", "Absender und Empfänger müssen gültige E-Mail-Adressen sein."}},
    {"send_too_many", {"Too many invitations from this computer. Please try again later.", "Trop d'invitations depuis cet ordinateur. Veuillez réessayer plus tard.", "Zu viele Einladungen von diesem Computer. Bitte versuchen Sie es später erneut."}},
    {"mail_from", {"From", "De", "Von"}},
    {"mail_to", {"To", "À", "An"}},
    {"mail_subject", {"Subject", "Objet", "Betreff"}},
    {"invite_subject", {"{} invites you to play Sandolin", "{} vous invite à jouer à Sandolin", "{} lädt Sie zu Sandolin ein"}},
    {"invite_body", {"{} thinks you will like Sandolin, the beach bar game with a prize competition. Get it here: ", "{} pense que Sandolin, le jeu du bar de plage avec un concours, vous plaira. Obtenez-le ici : ", "{} meint, Sandolin, das Strandbar-Spiel mit Preiswettbewerb, gefällt Ihnen. Hier gibt es das Spiel: "}},
    {"account_title", {"Your account", "Votre compte", "Ihr Konto"}},
    {"account_name", {"Name in the competition", "Nom dans le concours", "Name im Wettbewerb"}},
    {"account_best", {"Best score", "Meilleur score", "Bester Punktestand"}},
    {"account_rank", {"Rank", "Rang", "Platz"}},
    {"account_unranked", {"no ranked score yet", "pas encore de score classé", "noch kein gewerteter Punktestand"}},
    {"account_registrations", {"Your registrations", "Vos inscriptions", "Ihre Anmeldungen"}},
    {"account_place", {"You are {} of {}.", "Vous êtes {} sur {}.", "Sie sind {} von {}."}},
    {"account_place_link", {"See your place in the ranking", "Voir votre place dans le classement", "Ihren Platz in der Bestenliste ansehen"}},
    {"page_previous", {"Previous 100", "100 précédents", "Vorige 100"}},
    {"page_next", {"Next 100", "100 suivants", "Nächste 100"}},
    {"page_number", {"page {}", "page {}", "Seite {}"}},
    {"registrations_paused", {"This account has registered as many scores as an hour allows. Registrations go on at {}.", "Ce compte a inscrit autant de scores qu'une heure le permet. Les inscriptions reprennent à {}.", "Dieses Konto hat so viele Punktestände angemeldet, wie eine Stunde erlaubt. Anmeldungen gehen um {} weiter."}},
    {"account_none", {"No registrations yet.", "Pas encore d'inscription.", "Noch keine Anmeldungen."}},
    {"login_title", {"Log in", "Connexion", "Anmeldung"}},
    {"login_failed", {"The e-mail address or the password is wrong.", "L'adresse e-mail ou le mot de passe est faux.", "E-Mail-Adresse oder Passwort sind falsch."}},
    {"login_limited", {"Too many failed logins. Please wait a quarter of an hour.", "Trop d'échecs de connexion. Veuillez patienter un quart d'heure.", "Zu viele fehlgeschlagene Anmeldungen. Bitte warten Sie eine Viertelstunde."}},
    {"not_found_title", {"Page not found", "Page introuvable", "Seite nicht gefunden"}},
    {"not_found_body", {"There is no such page.", "Cette page n'existe pas.", "Diese Seite gibt es nicht."}},
    {"bad_request_title", {"Bad request", "Requête invalide", "Ungültige Anfrage"}},
    {"bad_request_body", {"The address or the form is not valid.", "L'adresse ou le formulaire n'est pas valide.", "Die Adresse oder das Formular ist ungültig."}},
    {"unavailable_title", {"Unavailable", "Indisponible", "Nicht verfügbar"}},
    {"unavailable_body", {"The competition cannot be reached right now. Please try again in a few minutes.", "Le concours est momentanément inaccessible. Veuillez réessayer dans quelques minutes.", "Der Wettbewerb ist gerade nicht erreichbar. Bitte versuchen Sie es in einigen Minuten erneut."}},
};
// clang-format on

constexpr bool isPageTextKey(std::string_view key)
{
    // The comparison is by content, since key is a string_view; comparing two const char* would
    // only compare addresses. Case and length count too, so "Nav_play" or "nav_pla" does not match
    // "nav_play". The linear search costs nothing in the running program when it is reached
    // through PageTextKey, because that constructor runs only in the compiler.
    for (const PageTextRow& row : pageTextRows)
        if (key == row.key)
            return true;
    // Reached only after all rows have been compared; in the constructor below this result is what
    // stops the build.
    return false;
}

// The key of a page text, checked when the program is built: a key that the table does not hold
// does not compile, so that no page can show a key in place of its text.
class PageTextKey
{
public:
    // Not marked explicit, so that a call can pass a plain literal, as in pageText(language,
    // "nav_play"). Being consteval, it needs an argument known to the compiler: a key computed or
    // chosen at run time is refused. Where the choice falls at run time, each alternative is built
    // as its own PageTextKey and the finished objects are chosen between, as Pages::account does
    // for status_ranked and status_unranked. A finished key can be copied and passed on freely, as
    // the title key of Pages::message is.
    consteval PageTextKey(const char* key) : name(key)
    {
        // A throw can't be part of a constant expression, so reaching it ends the compilation at
        // the call with the wrong key, for example a mistyped "nav_plya". Nothing is thrown in the
        // running program, and no caller needs a handler. The check covers only the key: it
        // doesn't see whether the text has as many "{}" as the call has values, so that has to be
        // compared by hand when a text or a call changes.
        if (!isPageTextKey(key))
            throw "no page text has this key";
    }
    // Hands out the stored pointer, not a copy. pageText compares it with the rows by content,
    // because the literal in a call and the one in the table need not share an address.
    const char* key() const { return name; }

private:
    // Not owned and never freed. A constant-evaluated key can only hold a pointer to storage that
    // lasts as long as the program, such as a string literal, so it can't dangle. With no default
    // constructor, a PageTextKey can only come from the checked constructor or from a copy of
    // another key.
    const char* name;
};

// The texts of the server's pages and mails. Texts with "{}" take values, which the caller
// inserts (escaped for a page).
const char* pageText(PageLanguage language, PageTextKey key);
// The text with its "{}" replaced by value.
std::string pageText(PageLanguage language, PageTextKey key, const std::string& value);
// The text with its first "{}" replaced by first and its second by second.
std::string pageText(PageLanguage language, PageTextKey key, const std::string& first, const std::string& second);
