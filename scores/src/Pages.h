#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "PageLanguage.h"
#include "PageTexts.h"
#include "ScoreStore.h"

// The server's pages as plain HTML that works without scripts. Every text that comes from a
// user or a request is escaped here; the callers pass plain texts.
namespace Pages
{
// A whole page: title, the site's links, and body (already HTML).
std::string page(PageLanguage language, const std::string& title, const std::string& bodyHtml);
// A paragraph of plain text.
std::string paragraph(const std::string& text);
// A page with one message, e.g. for an error.
std::string message(PageLanguage language, PageTextKey titleKey, const std::string& text);

std::string home(PageLanguage language);
// The ranking's places per page, and the page (from 1) that shows a place.
inline constexpr std::int64_t playersPerPage = 100;
std::int64_t pageOfPlace(std::int64_t place);
// The address of a ranking's page, at the row of a place when one is given; round is a round's
// key, "all" for the all-time ranking, or empty for the page shown by default.
std::string competitionAddress(std::int64_t page, std::int64_t place = 0, const std::string& round = {});

// Which ranking a competition page shows, among the competition's rounds.
struct RoundView
{
    std::string address;        // the round parameter of its pages' addresses (see competitionAddress)
    std::optional<Round> round; // the round shown; none for the all-time ranking
    bool running = false;       // the round shown is the current one
    bool provisional = false;   // closed, but its winners still wait for verdicts
    std::int64_t now = 0;
    std::optional<Round> current; // the schedule's current round, if any
    std::vector<Round> past;      // the latest rounds before the current one
};
// One page of the ranking, with links to the previous page (unless it is the first) and the next
// (when there is one), and, when the competition has rounds, to its rounds and all-time ranking.
std::string competition(PageLanguage language, const std::vector<RankedPlayer>& players, std::int64_t page,
                        bool hasNextPage, const RoundView& rounds = {});
// A number with the language's digit groups: 50,000 / 50 000 / 50.000.
std::string groupedNumber(PageLanguage language, std::int64_t number);
// A place as the language writes it: 1,234th / 1 234e / 1.234.
std::string placeName(PageLanguage language, std::int64_t place);

struct SignUpInput
{
    std::string email;
    std::string displayName;
};
// The forms carry formToken (FormTokens) in a hidden field.
// The sign-up form, with what was typed (never the password) and an error text, if any.
std::string signUp(PageLanguage language, const SignUpInput& typed, const std::string& error,
                   const std::string& formToken);
// The form that asks for a reset mail, with the address filled in and a notice, if any.
std::string passwordAsk(PageLanguage language, const std::string& mail, const std::string& notice,
                        const std::string& formToken);
std::string passwordReset(PageLanguage language, const std::string& resetToken, const std::string& error,
                          const std::string& formToken);
std::string version(PageLanguage language, std::int32_t version);
std::string download(PageLanguage language, const std::string& makerSite);

struct Mail
{
    std::string from;
    std::string to;
    std::string subject;
    std::string body;
};
// The invitation as the game asked for it, to be confirmed.
std::string invitationForm(PageLanguage language, const Mail& mail, const std::string& computerId,
                           const std::string& formToken);
std::string invitationSent(PageLanguage language, const Mail& mail);
// The account, with its place in the ranking and a link to the page that shows it, and a logout
// button.
std::string account(PageLanguage language, const AccountSummary& summary, const std::string& formToken);
// The confirmation of an account's erasure, a form that erases it.
std::string eraseForm(PageLanguage language, const std::string& formToken);
// The login form; error is empty or a message.
std::string login(PageLanguage language, const std::string& error, const std::string& formToken);
}
