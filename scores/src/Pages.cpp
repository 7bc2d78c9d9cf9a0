/*
 * Builds the server's HTML pages as strings. Each page function joins fragments from the small
 * helpers into a body and hands it to Pages::page, which adds the head, the navigation and the
 * heading. Data come in as arguments, down to the current time in RoundView, and the wording comes
 * from pageText in the reader's language. Text stays plain until it enters the markup, where it is
 * escaped once; a finished fragment must not be escaped again.
 */
#include "Pages.h"

#include <ctime>

#include "HtmlText.h"
#include "PageTexts.h"
#include "ServerForms.h"

namespace
{
// Takes a plain address and plain text and escapes both, so the bare '&' that competitionAddress
// writes is dealt with here. A caller must not escape them beforehand.
std::string anchor(const std::string& address, const std::string& text)
{
    return "<a href=\"" + escapeHtml(address) + "\">" + escapeHtml(text) + "</a>";
}

// The label and the value are escaped, but name and type go in as they are and must be fixed
// strings from the code. The input is marked as required, which only the browser enforces.
std::string field(const char* label, const char* name, const char* type, const std::string& value = {})
{
    std::string html = "<p><label>" + escapeHtml(label) + "<br><input name=\"" + name + "\" type=\"" + type + "\"";
    // Password fields are called without a value, so a typed password is not sent back in the page
    // when a form is shown again.
    if (!value.empty())
        html += " value=\"" + escapeHtml(value) + "\"";
    return html + " required></label></p>\n";
}

// Leaves the form open: each caller adds its fields and button and then closes it. The action goes
// in unescaped, so it must be a fixed address.
std::string formStart(const FormDescription& form)
{
    // The std::string around the first literal is needed, since two C strings can't be joined with
    // +.
    return std::string("<form method=\"post\" action=\"") + form.action + "\">\n";
}

// Each form built here carries this field right after its start; a new form needs it as well.
std::string tokenField(const std::string& formToken)
{
    return "<input type=\"hidden\" name=\"form_token\" value=\"" + escapeHtml(formToken) + "\">\n";
}

// Carries a value through to the next request without showing it in the page. Only the value is
// escaped, so the name must be a fixed string.
std::string hiddenField(const char* name, const std::string& value)
{
    return std::string("<input type=\"hidden\" name=\"") + name + "\" value=\"" + escapeHtml(value) + "\">\n";
}

// Gives nothing for an empty error, so callers can add it without a test.
std::string errorLine(const std::string& error)
{
    return error.empty() ? std::string() : "<p class=\"error\">" + escapeHtml(error) + "</p>\n";
}

// Shown in UTC, so that a registration has the same date for each reader; 90061000 gives
// "1970-01-02 01:01 UTC". The result contains no markup characters, and the account page inserts
// it unescaped.
std::string dateOf(std::int64_t millisecondsSince1970)
{
    const std::time_t seconds = static_cast<std::time_t>(millisecondsSince1970 / 1000);
    std::tm parts{};
    // The _r variant fills the local parts instead of a buffer shared by the whole process, so
    // requests on several threads don't disturb each other.
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &parts);
    return text;
}
}

std::string Pages::paragraph(const std::string& text)
{
    return "<p>" + escapeHtml(text) + "</p>\n";
}

// The title is plain text and is escaped here, for both the head and the heading. bodyHtml goes in
// unchanged, so whoever builds it must already have escaped the data in it.
std::string Pages::page(PageLanguage language, const std::string& title, const std::string& bodyHtml)
{
    return std::string("<!DOCTYPE html>\n<html lang=\"") + languageCode(language) +
           "\">\n<head>\n<meta charset=\"utf-8\">\n<meta name=\"viewport\" content=\"width=device-width\">\n<title>" +
           escapeHtml(title) + " – " + escapeHtml(pageText(language, "site_name")) +
           "</title>\n<style>body{font-family:sans-serif;max-width:40em;margin:1em auto;padding:0 1em}"
           "table{border-collapse:collapse}td,th{padding:.2em .8em;text-align:left}.error{color:#a00}"
           "nav a{margin-right:1em}</style>\n</head>\n<body>\n<nav>" +
           anchor("/", pageText(language, "home_title")) + anchor("/play/", pageText(language, "nav_play")) +
           anchor("/competition", pageText(language, "nav_competition")) +
           anchor("/newuser", pageText(language, "nav_new_user")) +
           anchor("/user/default.asp", pageText(language, "nav_account")) +
           anchor("/dll/", pageText(language, "nav_download")) + "</nav>\n<h1>" + escapeHtml(title) + "</h1>\n" +
           bodyHtml + "</body>\n</html>\n";
}

// The title comes as a key, but the text as a finished plain string, so that the caller can insert
// values into it first; it is escaped on the way through paragraph.
std::string Pages::message(PageLanguage language, PageTextKey titleKey, const std::string& text)
{
    return page(language, pageText(language, titleKey), paragraph(text));
}

std::string Pages::home(PageLanguage language)
{
    return page(language, pageText(language, "home_title"),
                paragraph(pageText(language, "home_body")) + "<p>" + anchor("/play/", pageText(language, "nav_play")) +
                    "</p>\n<p>" + anchor("/competition", pageText(language, "nav_competition")) + "</p>\n");
}

std::int64_t Pages::pageOfPlace(std::int64_t place)
{
    // Places count from 1, hence the subtraction: with 100 players per page, place 100 gives 99 /
    // 100 + 1 = 1 and place 101 gives 2. A place below 1 leads to the first page.
    return place < 1 ? 1 : (place - 1) / playersPerPage + 1;
}

// The query has to come before the fragment. Round "all", page 3 and place 250 give
// "/competition?round=all&page=3#place-250". The result is not escaped yet.
std::string Pages::competitionAddress(std::int64_t page, std::int64_t place, const std::string& round)
{
    std::string address = "/competition";
    if (!round.empty())
        address += "?round=" + round; // a round's key is letters, digits, '-' and '_' only
    // The first page is left out of the address, so it has one form only. The separator depends on
    // whether round has already opened the query.
    if (page > 1)
        address += (round.empty() ? "?page=" : "&page=") + std::to_string(page);
    // Matches the id that the competition page gives to each table row, so the browser scrolls to
    // that player.
    if (place > 0)
        address += "#place-" + std::to_string(place);
    return address;
}

std::string Pages::groupedNumber(PageLanguage language, std::int64_t number)
{
    // French groups with a narrow no-break space, so that a number never breaks over two lines.
    const char* separator = language == PageLanguage::French ? "\u202F" : language == PageLanguage::German ? "." : ",";
    // The sign is kept apart from the digits; counted among them, it would turn -123 into "-,123".
    const std::string digits = std::to_string(number < 0 ? -number : number);
    std::string grouped = number < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i)
    {
        // A separator goes before a digit when the digits left, this one included, are a multiple
        // of three: "1234567" gets them at i = 1 and i = 4, making "1,234,567". The test for i > 0
        // keeps "123" from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += separator;
        grouped += digits[i];
    }
    return grouped;
}

// Gives the ordinal as each language writes it: place 1 is "1st", "1er" or "1.", and place 2 is
// "2nd", "2e" or "2.". English leaves the switch and is settled below.
std::string Pages::placeName(PageLanguage language, std::int64_t place)
{
    const std::string number = groupedNumber(language, place);
    switch (language)
    {
    case PageLanguage::French:
        return number + (place == 1 ? "er" : "e");
    case PageLanguage::German:
        return number + ".";
    default:
        break;
    }
    // The last two digits are needed because 11 to 13 are exceptions: 21 gives "21st", but 11
    // gives "11th" and 112 gives "112th". The remainders come from the number itself, not from the
    // grouped text.
    const std::int64_t lastTwo = place % 100;
    const std::int64_t last = place % 10;
    if (lastTwo >= 11 && lastTwo <= 13)
        return number + "th";
    return number + (last == 1 ? "st" : last == 2 ? "nd" : last == 3 ? "rd" : "th");
}

namespace
{
// "2 days 3 hours" / "5 hours 12 minutes" / "4 minutes": what is left of a round, in whole minutes.
std::string timeLeft(PageLanguage language, std::int64_t ms)
{
    // Rounds up, so that a round with 1 ms left still shows 1 minute and not 0; exactly 60000 ms
    // stays 1, and 60001 ms becomes 2.
    const std::int64_t minutes = (ms + 59999) / 60000;
    const std::int64_t days = minutes / (std::int64_t{24} * 60);
    // The hours beyond the whole days: 3000 minutes are 50 hours, so 2 days and 2 hours. Once
    // there are days, the remaining minutes are not shown.
    const std::int64_t hours = minutes / 60 % 24;
    if (days > 0)
        return pageText(language, "time_days_hours", std::to_string(days), std::to_string(hours));
    // Below one day the minutes come back: 312 gives 5 hours 12 minutes.
    if (hours > 0)
        return pageText(language, "time_hours_minutes", std::to_string(hours), std::to_string(minutes % 60));
    return pageText(language, "time_minutes", std::to_string(minutes));
}

// The result is plain text; roundPart escapes it, either directly or through anchor.
std::string roundName(PageLanguage language, const Round& round)
{
    return pageText(language, "round_name", round.key);
}

// What the competition's rounds add to its page: the round shown, its bounds, and links to the
// others.
std::string roundPart(PageLanguage language, const Pages::RoundView& view)
{
    std::string html;
    // Without a round to show, the heading with the bounds is left out and only the links remain.
    if (view.round)
    {
        const Round& round = *view.round;
        // The order of the tests matters: running comes before provisional, and a round is called
        // final only when neither is set. The time left is counted from view.now, not from a clock
        // read here.
        std::string state = view.running       ? pageText(language, "round_running", utcMinute(round.end),
                                                          timeLeft(language, round.end - view.now))
                            : view.provisional ? pageText(language, "round_provisional", utcMinute(round.end))
                                               : pageText(language, "round_final", utcMinute(round.end));
        html += "<p class=\"round\"><strong>" + escapeHtml(roundName(language, round)) + "</strong> (" +
                escapeHtml(utcMinute(round.start)) + " – " + escapeHtml(utcMinute(round.end)) +
                "): " + escapeHtml(state) + "</p>\n";
    }
    std::string links;
    // Offered only while a round is shown. The key "all" is given explicitly, because an empty one
    // would leave the round out of the address.
    if (view.round)
        links += anchor(Pages::competitionAddress(1, 0, "all"), pageText(language, "round_all_time"));
    // The round on display gets no link to itself. The dot is put in only when a link already
    // stands before it.
    if (view.current && (!view.round || view.round->key != view.current->key))
        links += (links.empty() ? "" : " · ") +
                 anchor(Pages::competitionAddress(1, 0, view.current->key), roundName(language, *view.current));
    // These are compared with the round shown but not with the current one, so a round that is in
    // past as well as current would be linked twice.
    for (const Round& round : view.past)
        if (!view.round || view.round->key != round.key)
            links += (links.empty() ? "" : " · ") +
                     anchor(Pages::competitionAddress(1, 0, round.key), roundName(language, round));
    if (!links.empty())
        html += "<p class=\"rounds\">" + links + "</p>\n";
    return html;
}
}

std::string Pages::competition(PageLanguage language, const std::vector<RankedPlayer>& players, std::int64_t pageNumber,
                               bool hasNextPage, const RoundView& rounds)
{
    // The round's line and links come first and appear even when the ranking is empty.
    std::string body = roundPart(language, rounds);
    // The paging links further down don't depend on this test, so an empty page beyond the last
    // one still has its link back.
    if (players.empty())
        body += paragraph(pageText(language, "competition_empty"));
    else
    {
        body += "<table>\n<tr><th>" + escapeHtml(pageText(language, "column_rank")) + "</th><th>" +
                escapeHtml(pageText(language, "column_player")) + "</th><th>" +
                escapeHtml(pageText(language, "column_score")) + "</th><th>" +
                escapeHtml(pageText(language, "column_proof")) + "</th></tr>\n";
        for (const RankedPlayer& player : players)
        {
            // A proven score links to its game, shown by the game in the browser from its replay.
            std::string proof;
            // Zero or less means that there is no verified registration, and the proof cell stays
            // empty. The number also names the replay that the game loads, and being digits only
            // it needs no escaping.
            if (player.verifiedRegistration > 0)
                proof = "<a class=\"verified\" href=\"/play/?replay=/replays/" +
                        std::to_string(player.verifiedRegistration) + "\">" +
                        escapeHtml(pageText(language, "status_verified")) + "</a>";
            // The id is the target of the "#place-" fragment in competitionAddress; the two must
            // change together. The name is the player's own choice, so it has to be escaped.
            body += "<tr id=\"place-" + std::to_string(player.rank) + "\"><td>" + std::to_string(player.rank) +
                    "</td><td>" + escapeHtml(player.displayName) + "</td><td>" + std::to_string(player.bestScore) +
                    "</td><td>" + proof + "</td></tr>\n";
        }
        body += "</table>\n";
    }
    // rounds.address is passed along so that paging stays within the same round, and place 0
    // leaves out the fragment.
    std::string links;
    if (pageNumber > 1)
        links += "<a rel=\"prev\" href=\"" + escapeHtml(competitionAddress(pageNumber - 1, 0, rounds.address)) + "\">" +
                 escapeHtml(pageText(language, "page_previous")) + "</a> ";
    // The caller has to say whether more players follow, since only one page of them arrives here.
    if (hasNextPage)
        links += "<a rel=\"next\" href=\"" + escapeHtml(competitionAddress(pageNumber + 1, 0, rounds.address)) + "\">" +
                 escapeHtml(pageText(language, "page_next")) + "</a>";
    if (!links.empty())
        body += "<p class=\"pages\">" + links + "</p>\n";
    std::string title = pageText(language, "competition_title");
    // Gives later pages a title of their own, such as "Best scores – page 2". It is still plain
    // text; Pages::page escapes it.
    if (pageNumber > 1)
        title += " – " + pageText(language, "page_number", groupedNumber(language, pageNumber));
    return page(language, title, body);
}

// After a refused sign-up the same page is shown with the error and with the address and name as
// typed; both passwords have to be entered again.
std::string Pages::signUp(PageLanguage language, const SignUpInput& typed, const std::string& error,
                          const std::string& formToken)
{
    const std::string body =
        paragraph(pageText(language, "new_user_intro")) + errorLine(error) + formStart(ServerForms::signUp) +
        tokenField(formToken) + field(pageText(language, "field_email"), "email", "email", typed.email) +
        field(pageText(language, "field_display_name"), "name", "text", typed.displayName) +
        field(pageText(language, "field_password"), "password", "password") +
        field(pageText(language, "field_password_again"), "password2", "password") + "<p><button type=\"submit\">" +
        escapeHtml(pageText(language, "button_sign_up")) + "</button></p>\n</form>\n";
    return page(language, pageText(language, "new_user_title"), body);
}

// The notice appears as an ordinary paragraph above the request, not in the error style, and is
// left out when empty. mail fills the address field in advance.
std::string Pages::passwordAsk(PageLanguage language, const std::string& mail, const std::string& notice,
                               const std::string& formToken)
{
    const std::string body = (notice.empty() ? std::string() : paragraph(notice)) +
                             paragraph(pageText(language, "password_ask")) + formStart(ServerForms::passwordMail) +
                             tokenField(formToken) + field(pageText(language, "field_email"), "mail", "email", mail) +
                             "<p><button type=\"submit\">" + escapeHtml(pageText(language, "button_send")) +
                             "</button></p>\n</form>\n";
    return page(language, pageText(language, "password_title"), body);
}

// resetToken travels in a hidden field, so that the request with the new password still carries
// it. It is separate from formToken, which goes into form_token as in the other forms. When the
// page is shown again with an error, the caller must pass the same reset token once more.
std::string Pages::passwordReset(PageLanguage language, const std::string& resetToken, const std::string& error,
                                 const std::string& formToken)
{
    const std::string body =
        errorLine(error) + formStart(ServerForms::passwordReset) + tokenField(formToken) +
        hiddenField("token", resetToken) + field(pageText(language, "field_password"), "password", "password") +
        field(pageText(language, "field_password_again"), "password2", "password") + "<p><button type=\"submit\">" +
        escapeHtml(pageText(language, "button_set_password")) + "</button></p>\n</form>\n";
    return page(language, pageText(language, "reset_title"), body);
}

// Only asks for confirmation: the consequences come first, and nothing is posted until the button
// is pressed. The link below leads back to the account.
std::string Pages::eraseForm(PageLanguage language, const std::string& formToken)
{
    const std::string body = paragraph(pageText(language, "erase_body")) + formStart(ServerForms::erase) +
                             tokenField(formToken) + "<p><button type=\"submit\">" +
                             escapeHtml(pageText(language, "button_erase")) + "</button></p>\n</form>\n<p>" +
                             anchor("/user/default.asp", pageText(language, "nav_account")) + "</p>\n";
    return page(language, pageText(language, "erase_title"), body);
}

// The number is inserted without grouping, so 1234 stays "1234" in each language.
std::string Pages::version(PageLanguage language, std::int32_t version)
{
    return page(language, pageText(language, "version_title"),
                paragraph(pageText(language, "version_body", std::to_string(version))) + "<p>" +
                    anchor("/dll/", pageText(language, "nav_download")) + "</p>\n");
}

// makerSite serves as both the link's address and its visible text, so it should be a complete
// address that a reader can recognise.
std::string Pages::download(PageLanguage language, const std::string& makerSite)
{
    return page(language, pageText(language, "download_title"),
                paragraph(pageText(language, "download_body")) + "<p>" + anchor(makerSite, makerSite) + "</p>\n");
}

// The table shows the two addresses to the sender, but table cells aren't posted, so hidden fields
// repeat them along with computerId. The subject and body are not shown at this step;
// invitationSent shows them.
std::string Pages::invitationForm(PageLanguage language, const Mail& mail, const std::string& computerId,
                                  const std::string& formToken)
{
    const std::string body =
        paragraph(pageText(language, "send_confirm")) + "<table>\n<tr><th>" +
        escapeHtml(pageText(language, "mail_from")) + "</th><td>" + escapeHtml(mail.from) + "</td></tr>\n<tr><th>" +
        escapeHtml(pageText(language, "mail_to")) + "</th><td>" + escapeHtml(mail.to) + "</td></tr>\n</table>\n" +
        formStart(ServerForms::invitation) + tokenField(formToken) + hiddenField("computerid", computerId) +
        hiddenField("from", mail.from) + hiddenField("to", mail.to) + "<p><button type=\"submit\">" +
        escapeHtml(pageText(language, "button_send_invitation")) + "</button></p>\n</form>\n";
    return page(language, pageText(language, "send_title"), body);
}

// The body goes into a single paragraph, where a browser shows line breaks as spaces.
std::string Pages::invitationSent(PageLanguage language, const Mail& mail)
{
    const std::string body =
        paragraph(pageText(language, "send_done")) + "<table>\n<tr><th>" + escapeHtml(pageText(language, "mail_from")) +
        "</th><td>" + escapeHtml(mail.from) + "</td></tr>\n<tr><th>" + escapeHtml(pageText(language, "mail_to")) +
        "</th><td>" + escapeHtml(mail.to) + "</td></tr>\n<tr><th>" + escapeHtml(pageText(language, "mail_subject")) +
        "</th><td>" + escapeHtml(mail.subject) + "</td></tr>\n</table>\n" + paragraph(mail.body);
    return page(language, pageText(language, "send_title"), body);
}

std::string Pages::account(PageLanguage language, const AccountSummary& summary, const std::string& formToken)
{
    // A rank of 0 or less means that the player is unranked: words replace the number here, and
    // the sentence with the link to the ranking is left out. The best score is printed in either
    // case.
    std::string body =
        "<table>\n<tr><th>" + escapeHtml(pageText(language, "account_name")) + "</th><td>" +
        escapeHtml(summary.account.displayName) + "</td></tr>\n<tr><th>" +
        escapeHtml(pageText(language, "account_best")) + "</th><td>" + std::to_string(summary.bestScore) +
        "</td></tr>\n<tr><th>" + escapeHtml(pageText(language, "account_rank")) + "</th><td>" +
        (summary.rank > 0 ? std::to_string(summary.rank) : escapeHtml(pageText(language, "account_unranked"))) +
        "</td></tr>\n</table>\n";
    // The player's place in words, and the ranking's page that shows him.
    if (summary.rank > 0)
        body += "<p>" +
                escapeHtml(pageText(language, "account_place", placeName(language, summary.rank),
                                    groupedNumber(language, summary.rankedPlayers))) +
                " " +
                anchor(competitionAddress(pageOfPlace(summary.rank), summary.rank, summary.rankingRound),
                       pageText(language, "account_place_link")) +
                "</p>\n";
    body += "<h2>" + escapeHtml(pageText(language, "account_registrations")) + "</h2>\n";
    if (summary.registrations.empty())
        body += paragraph(pageText(language, "account_none"));
    else
    {
        body += "<table>\n<tr><th>" + escapeHtml(pageText(language, "column_date")) + "</th><th>" +
                escapeHtml(pageText(language, "column_score")) + "</th><th>" +
                escapeHtml(pageText(language, "column_status")) + "</th></tr>\n";
        // The two status keys are built separately, because a PageTextKey must be made from a
        // literal at compile time; only the choice between them is made at run time.
        for (const StoredRegistration& registration : summary.registrations)
            body += "<tr><td>" + dateOf(registration.receivedAt) + "</td><td>" + std::to_string(registration.score) +
                    "</td><td>" +
                    escapeHtml(pageText(language, registration.ranked ? PageTextKey("status_ranked")
                                                                      : PageTextKey("status_unranked"))) +
                    "</td></tr>\n";
        body += "</table>\n";
    }
    // Logging out is a posted form with its token and not a link, so merely fetching an address
    // does not end the session.
    body += formStart(ServerForms::logout) + tokenField(formToken) + "<p><button type=\"submit\">" +
            escapeHtml(pageText(language, "button_log_out")) + "</button></p>\n</form>\n";
    body += "<p>" + anchor("/user/data", pageText(language, "account_data")) + " · " +
            anchor("/user/erase", pageText(language, "account_erase")) + "</p>\n";
    return page(language, pageText(language, "account_title"), body);
}

// Neither field is filled in again after a failed login, as the function receives only the error.
// The link below leads to the page for a forgotten password.
std::string Pages::login(PageLanguage language, const std::string& error, const std::string& formToken)
{
    const std::string body = errorLine(error) + formStart(ServerForms::login) + tokenField(formToken) +
                             field(pageText(language, "field_login_name"), "loginname", "email") +
                             field(pageText(language, "field_login_password"), "loginpassword", "password") +
                             "<p><button type=\"submit\">" + escapeHtml(pageText(language, "button_log_in")) +
                             "</button></p>\n</form>\n<p>" +
                             anchor("/getpass.asp", pageText(language, "password_title")) + "</p>\n";
    return page(language, pageText(language, "login_title"), body);
}
