#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "PageLanguage.h"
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
std::string message(PageLanguage language, const char* titleKey, const std::string& text);

std::string home(PageLanguage language);
std::string competition(PageLanguage language, const std::vector<RankedPlayer>& players);

struct SignUpInput
{
    std::string email;
    std::string displayName;
};
// The sign-up form, with what was typed (never the password) and an error text, if any.
std::string signUp(PageLanguage language, const SignUpInput& typed, const std::string& error);
std::string passwordAsk(PageLanguage language);
std::string passwordReset(PageLanguage language, const std::string& token, const std::string& error);
std::string version(PageLanguage language, std::int32_t version);
std::string download(PageLanguage language, const std::string& makerSite);

struct Mail
{
    std::string from;
    std::string to;
    std::string subject;
    std::string body;
};
std::string invitationSent(PageLanguage language, const Mail& mail);
std::string account(PageLanguage language, const AccountSummary& summary);
// The login form; error is empty or a message.
std::string login(PageLanguage language, const std::string& error);
}
