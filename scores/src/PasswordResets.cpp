// The forgotten-password pages: the page the game opens, the mail with its link, and the link's
// form that sets a new password.
#include "ScoreServer.h"

#include <ctime>

#include "AccountRules.h"
#include "AttemptRules.h"
#include "ClientAddress.h"
#include "PageTexts.h"
#include "Pages.h"
#include "PasswordHasher.h"
#include "Replies.h"
#include "RequestParameters.h"
#include "TextChecks.h"

namespace
{
// One hour, 3,600,000 ms, added to the time of the request to give the moment the link expires.
constexpr std::int64_t resetLifetimeMs = 60LL * 60 * 1000;

using Replies::languageOf;

// A moment as the pages name it: "14:05 UTC".
std::string clockTime(std::int64_t millisecondsSince1970)
{
    // The C time functions count in seconds: 50,700,000 ms become 50,700 s, which gives "14:05
    // UTC". gmtime_r fills the caller's own parts, so requests served at the same time share no
    // buffer.
    const std::time_t seconds = static_cast<std::time_t>(millisecondsSince1970 / 1000);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%H:%M UTC", &parts);
    return text;
}
}

// Shows the form that asks for the mail. An empty address is accepted and gives an empty form
// without a notice; one that is filled in but malformed is answered with 400.
HttpResponse ScoreServer::passwordReminder(const HttpRequest& request)
{
    HttpResponse refusal;
    const std::optional<UrlQuery> query = RequestParameters::ofQuery(request, refusal);
    if (!query)
        return refusal;
    const PageLanguage language = languageOf(request);
    const std::string mail = query->text("mail");
    if (!mail.empty() && !AccountRules::isEmailAddress(mail))
        return Replies::page(400, Pages::message(language, "password_title", pageText(language, "error_email")));
    // Opening the page sends nothing: its form does. When the game opens it after a login that
    // the limits refused, it says so and until when.
    std::string notice;
    if (!mail.empty())
    {
        // pausedUntil gives 0 when nothing is paused, which makes the condition false. The login
        // limit is looked at first, and the registration limit only when logins are not paused, so
        // the page shows one notice at most. The address goes into the keys in lower case, so that
        // its spelling makes no difference.
        if (const std::int64_t until = store.pausedUntil(
                AttemptRules::login(asciiLowerCase(mail), ClientAddress::limitKey(request.clientAddress)),
                wallClockMs()))
            notice = pageText(language, "login_paused", clockTime(until));
        else if (const std::int64_t resumes =
                     store.pausedUntil(AttemptRules::registration(asciiLowerCase(mail)), wallClockMs()))
            notice = pageText(language, "registrations_paused", clockTime(resumes));
    }
    // The page carries the token of the same Form that formPage gets, so the two have to stay
    // together.
    const Form form = formFor(request, ServerForms::passwordMail);
    return formPage(200, Pages::passwordAsk(language, mail, notice, form.token), form);
}
// Checks the address again, as a form can be posted with other fields than the page offered. When
// the store refuses the request, the answer is 429 and the reset mail is not announced.
HttpResponse ScoreServer::passwordMail(const HttpRequest& request, const UrlQuery& fields)
{
    const PageLanguage language = languageOf(request);
    const std::string mail = fields.text("mail");
    if (!AccountRules::isEmailAddress(mail))
        return Replies::page(400, Pages::message(language, "password_title", pageText(language, "error_email")));
    // The store gets the token's hash to find the reset by, and the token itself only as part of
    // the mail's link.
    const std::string token = PasswordHasher::newToken();
    // The page says the same whether or not the address has an account, so that it tells
    // nobody which addresses play.
    if (!store.requestPasswordReset(
            mail, AttemptRules::passwordReset(asciiLowerCase(mail), ClientAddress::limitKey(request.clientAddress)),
            PasswordHasher::tokenHash(token), wallClockMs() + resetLifetimeMs,
            pageText(language, "password_mail_subject"),
            pageText(language, "password_mail_body", publicUrl() + "/resetpass?token=" + token), wallClockMs()))
        return Replies::page(429, Pages::message(language, "password_title", pageText(language, "reset_too_many")));
    return Replies::page(200, Pages::message(language, "password_title", pageText(language, "password_sent", mail)));
}
// Puts the link's token into the form without asking the store about it, so opening the link, even
// several times, does not use it up. A wrong or expired token shows only when the form is sent.
HttpResponse ScoreServer::passwordResetForm(const HttpRequest& request)
{
    HttpResponse refusal;
    const std::optional<UrlQuery> query = RequestParameters::ofQuery(request, refusal);
    if (!query)
        return refusal;
    const Form form = formFor(request, ServerForms::passwordReset);
    return formPage(200, Pages::passwordReset(languageOf(request), query->text("token"), {}, form.token), form);
}
// The new password is checked before the store is asked for the token. A mistyped password
// therefore brings the form back with the same token, which can be sent again.
HttpResponse ScoreServer::passwordReset(const HttpRequest& request, const UrlQuery& fields)
{
    const PageLanguage language = languageOf(request);
    const std::string token = fields.text("token");
    const std::string password = fields.text("password");
    std::optional<PageTextKey> error;
    if (!AccountRules::isPassword(password))
        error = PageTextKey("error_password");
    else if (password != fields.text("password2"))
        error = PageTextKey("error_password_mismatch");
    if (error)
    {
        const Form form = formFor(request, ServerForms::passwordReset);
        return formPage(400, Pages::passwordReset(language, token, pageText(language, *error), form.token), form);
    }
    // Text that newToken cannot have made is turned away without a database call. The rest is
    // hashed as in passwordMail, because the store was given that hash and not the token.
    const std::optional<std::int64_t> user =
        PasswordHasher::isToken(token) ? store.takePasswordReset(PasswordHasher::tokenHash(token), wallClockMs())
                                       : std::nullopt;
    if (!user)
        return Replies::page(400, Pages::message(language, "reset_title", pageText(language, "reset_invalid")));
    // An empty hash must not be stored: matches refuses it for every password, which would lock
    // the player out.
    const std::string hash = PasswordHasher::hash(password);
    if (hash.empty())
        throw SqlUnavailable("no memory for the password hash");
    store.setPasswordHash(*user, hash);
    // Whoever could open the mailed link is the owner: where he opened it from is his.
    store.addKnownDevices(*user, {AttemptRules::addressDevice(ClientAddress::limitKey(request.clientAddress))});
    return Replies::page(200, Pages::message(language, "reset_title", pageText(language, "reset_done")));
}
