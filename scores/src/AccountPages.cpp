// The account pages: sign-up, the account page with its login and logout, and the login check
// that the game's registrations share.
#include "ScoreServer.h"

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
constexpr const char* sessionCookie = "sandolin_session";
// Two hours, 7,200,000 ms. It sets both the expiry in the store and the cookie's Max-Age, so that
// the two end together.
constexpr std::int64_t sessionLifetimeMs = 2LL * 60 * 60 * 1000;

using Replies::languageOf;
}

// The token in the page and the form given to formPage come from the same formFor call and must
// stay a pair; the other form pages here do likewise.
HttpResponse ScoreServer::signUpForm(const HttpRequest& request)
{
    const Form form = formFor(request, ServerForms::signUp);
    return formPage(200, Pages::signUp(languageOf(request), {}, {}, form.token), form);
}
// Checks the fields, then the attempt limit, then duplicates, and only then hashes the password
// and creates the account. The first failure decides the message, and the form comes back with the
// email address and name filled in, but never the password.
HttpResponse ScoreServer::signUp(const HttpRequest& request, const UrlQuery& fields)
{
    const PageLanguage language = languageOf(request);
    // The name is trimmed before it is checked, since isDisplayName refuses outer spaces, and the
    // trimmed form is the one stored.
    const Pages::SignUpInput typed{fields.text("email"), AccountRules::trimmedDisplayName(fields.text("name"))};
    const std::string password = fields.text("password");
    // Every refusal answers 400 except the attempt limit, which sets 429.
    int status = 400;
    std::optional<PageTextKey> error;
    // The attempt is taken at the end of this chain, so a mistyped field does not use one up.
    if (!AccountRules::isEmailAddress(typed.email))
        error = PageTextKey("error_email");
    else if (!AccountRules::isDisplayName(typed.displayName))
        error = PageTextKey("error_display_name");
    else if (!AccountRules::isPassword(password))
        error = PageTextKey("error_password");
    else if (password != fields.text("password2"))
        error = PageTextKey("error_password_mismatch");
    else if (!store.takeAttempt(AttemptRules::signUp(ClientAddress::limitKey(request.clientAddress)), wallClockMs())
                  .granted)
        error = PageTextKey("sign_up_too_many"), status = 429;
    // Turns what the store finds into a message, or nothing when address and name are both free.
    // It runs once before the hash and again if the insert fails.
    const auto clash = [&]() -> std::optional<PageTextKey> {
        switch (store.signUpClash(typed.email, typed.displayName))
        {
        case SignUpClash::Email:
            return PageTextKey("error_account_exists");
        case SignUpClash::DisplayName:
            return PageTextKey("error_display_name_taken");
        case SignUpClash::LookAlikeName:
            return PageTextKey("error_display_name_look_alike");
        default:
            return std::nullopt;
        }
    };
    // The duplicates are looked for before the costly hash.
    if (!error)
        error = clash();
    if (!error)
    {
        const std::string hash = PasswordHasher::hash(password);
        // An empty hash means that hashing failed. It must not reach createAccount, so it leaves
        // by the same exception type as an unavailable database.
        if (hash.empty())
            throw SqlUnavailable("no memory for the password hash");
        // The look for duplicates and the insert are separate steps, so another request can take
        // the name or address while this one is hashing. The insert then throws SqlConflict.
        try
        {
            store.createAccount(typed.email, typed.displayName, hash, wallClockMs());
            return Replies::page(200,
                                 Pages::page(language, pageText(language, "new_user_title"),
                                             Pages::paragraph(pageText(language, "new_user_done", typed.displayName))));
        }
        catch (const SqlConflict&)
        {
            // Taken meanwhile by another request.
            error = clash();
            // The second look may find nothing, for instance if the other account is already gone.
            // An error must still be set, because the form below dereferences it.
            if (!error)
                error = PageTextKey("error_account_exists");
        }
    }
    const Form form = formFor(request, ServerForms::signUp);
    return formPage(status, Pages::signUp(language, typed, pageText(language, *error), form.token), form);
}
// Answers in one of three ways: a login when the address carries credentials, the player's own
// page when the session cookie is good, and otherwise the login form.
HttpResponse ScoreServer::accountPage(const HttpRequest& request)
{
    HttpResponse refusal;
    // When the query cannot be read, ofQuery gives nothing and the answer to send is in refusal.
    const std::optional<UrlQuery> query = RequestParameters::ofQuery(request, refusal);
    if (!query)
        return refusal;
    // The game's address carries the password: check it once, then send the browser on to an
    // address without it, so that it stays out of the history, the log and any referrer. A
    // link on another site that logs the browser in is not followed.
    if ((query->value("loginname") || query->value("loginpassword")) && !FormTokens::crossSite(request))
        return logIn(request, query->text("loginname"), query->text("loginpassword"));
    const PageLanguage language = languageOf(request);
    const std::string token = Replies::cookieValue(request, sessionCookie);
    // The token's shape is checked before it is hashed and looked up. A malformed token, an ended
    // session or a missing summary all fall through to the login form.
    if (PasswordHasher::isToken(token))
        if (const std::optional<std::int64_t> user = store.sessionUser(PasswordHasher::tokenHash(token), wallClockMs()))
            if (std::optional<AccountSummary> summary = store.summary(*user, 50, ranking()))
            {
                // His place is in the all-time ranking, which is not the page shown by default
                // when the competition has rounds.
                if (config.rounds.any())
                    summary->rankingRound = "all";
                // The account page holds the logout form, so its token is made for that form and
                // not for the login.
                const Form form = formFor(request, ServerForms::logout);
                return formPage(200, Pages::account(language, *summary, form.token), form);
            }
    // These are the two values that logIn writes into its redirect. Any other value shows the form
    // without a message, so text from the address never reaches the page.
    const std::string failure = query->text("failed");
    const std::string error = failure == "login"     ? pageText(language, "login_failed")
                              : failure == "limited" ? pageText(language, "login_limited")
                                                     : std::string();
    const Form form = formFor(request, ServerForms::login);
    return formPage(200, Pages::login(language, error, form.token), form);
}
HttpResponse ScoreServer::login(const HttpRequest& request, const UrlQuery& fields)
{
    return logIn(request, fields.text("loginname"), fields.text("loginpassword"));
}
// Works without a session too: the cookie is cleared and the browser sent on whether or not there
// was one to end.
HttpResponse ScoreServer::logout(const HttpRequest& request, const UrlQuery&)
{
    const std::string token = Replies::cookieValue(request, sessionCookie);
    if (PasswordHasher::isToken(token))
        store.endSession(PasswordHasher::tokenHash(token));
    HttpResponse response = Replies::redirect(303, "/user/default.asp");
    // A browser drops a cookie only when name and path match those it was set with, so Path must
    // stay the same as in logIn. Max-Age=0 makes it expire at once.
    response.headers.add("Set-Cookie",
                         std::string(sessionCookie) + "=; Path=/user/; Max-Age=0" + cookieAttributes(request));
    return response;
}
// Shared by the login form and the game's address. Both outcomes answer 303, so the browser
// fetches the next page with a GET that carries no password. An unknown account and a wrong
// password give the same failed=login.
HttpResponse ScoreServer::logIn(const HttpRequest& request, const std::string& name, const std::string& password)
{
    const LoginCheck check = checkLogin(request, name, password);
    if (check.result != Login::Accepted)
        return Replies::redirect(303, std::string("/user/default.asp?failed=") +
                                          (check.result == Login::Limited ? "limited" : "login"));
    // Each login gets a new token. The browser receives the token itself while the store is given
    // only its hash, which is why every lookup hashes the cookie first.
    const std::string token = PasswordHasher::newToken();
    // The expiry is fixed here at login. The attempts and devices are those that checkLogin worked
    // out, handed over in the same call.
    store.createSession(PasswordHasher::tokenHash(token), check.account.id, wallClockMs() + sessionLifetimeMs,
                        check.attempts, check.devices);
    HttpResponse response = Replies::redirect(303, "/user/default.asp");
    // Max-Age counts seconds: 7,200,000 ms become 7200.
    response.headers.add("Set-Cookie", std::string(sessionCookie) + "=" + token + "; Path=/user/" +
                                           cookieAttributes(request) +
                                           "; Max-Age=" + std::to_string(sessionLifetimeMs / 1000));
    return response;
}
// Finds the account, chooses the limits that apply, takes an attempt and only then checks the
// password, so a limited request never costs a hash. The account is filled in only when the result
// is Accepted, and pausedUntil only when it is Limited.
ScoreServer::LoginCheck ScoreServer::checkLogin(const HttpRequest& request, const std::string& name,
                                                const std::string& password, const std::string& computerId)
{
    LoginCheck check;
    const std::string address = ClientAddress::limitKey(request.clientAddress);
    std::optional<Account> found;
    // A name that is no email address skips the lookup and goes on as an unknown account.
    if (AccountRules::isEmailAddress(name))
        found = store.findAccount(name);
    if (found)
    {
        // The address first: a computer identifier is only what the form says, so a stranger who
        // learnt one meets its limit only where the owner is not at a known address.
        check.devices.push_back(AttemptRules::addressDevice(address));
        // Without a computer identifier the address is the only device.
        if (!computerId.empty())
            check.devices.push_back(AttemptRules::computerDevice(computerId));
        const std::string known = store.knownDevice(found->id, check.devices);
        check.attempts = known.empty() ? AttemptRules::login(asciiLowerCase(name), address)
                                       : AttemptRules::knownDeviceLogin(asciiLowerCase(name), known);
    }
    else
        check.attempts = AttemptRules::unknownAccountLogin(address);
    // Taken before the password is looked at, so correct passwords pass through the limit as well.
    const AttemptGrant grant = store.takeAttempt(check.attempts, wallClockMs());
    if (!grant.granted)
    {
        check.result = Login::Limited;
        check.pausedUntil = grant.pausedUntil;
        return check;
    }
    if (!found)
    {
        // As slow as a wrong password, so that the answer's time tells nobody which addresses play.
        PasswordHasher::spendCheck(password);
        check.result = Login::UnknownAccount;
        return check;
    }
    if (!PasswordHasher::matches(found->passwordHash, password))
    {
        check.result = Login::WrongPassword;
        return check;
    }
    check.result = Login::Accepted;
    check.account = *found;
    return check;
}
// The player whose session the cookie names, or nothing if the token is missing, malformed or has
// no session. The data and erase pages rely on it to decide whose account they work on.
std::optional<std::int64_t> ScoreServer::sessionPlayer(const HttpRequest& request)
{
    const std::string token = Replies::cookieValue(request, sessionCookie);
    if (!PasswordHasher::isToken(token))
        return std::nullopt;
    return store.sessionUser(PasswordHasher::tokenHash(token), wallClockMs());
}
HttpResponse ScoreServer::playerData(const HttpRequest& request)
{
    const std::optional<std::int64_t> user = sessionPlayer(request);
    if (!user)
        return Replies::redirect(303, "/user/default.asp");
    HttpResponse response;
    response.body = store.playerData(*user);
    response.headers.add("Content-Type", "application/json; charset=utf-8");
    // Keeps the browser from guessing another type for text that the player partly chose.
    response.headers.add("X-Content-Type-Options", "nosniff");
    // Makes the browser save the answer as a file instead of showing it.
    response.headers.add("Content-Disposition", "attachment; filename=\"sandolin-player-data.json\"");
    // Personal data must not stay behind in a browser or proxy cache.
    response.headers.add("Cache-Control", "no-store");
    return response;
}
HttpResponse ScoreServer::eraseForm(const HttpRequest& request)
{
    if (!sessionPlayer(request))
        return Replies::redirect(303, "/user/default.asp");
    const Form form = formFor(request, ServerForms::erase);
    return formPage(200, Pages::eraseForm(Replies::languageOf(request), form.token), form);
}
// The session is looked up again, since it may have ended after the form was shown. The player to
// erase comes from the session and not from any field of the request.
HttpResponse ScoreServer::eraseAccount(const HttpRequest& request, const UrlQuery&)
{
    const std::optional<std::int64_t> user = sessionPlayer(request);
    if (!user)
        return Replies::redirect(303, "/user/default.asp");
    store.erasePlayer(*user, "asked for by the player", wallClockMs());
    const PageLanguage language = Replies::languageOf(request);
    HttpResponse response =
        Replies::page(200, Pages::message(language, "erase_title", pageText(language, "erase_done")));
    // The account is gone, so the browser's token is of no more use; name and path match the
    // cookie that logIn set.
    response.headers.add("Set-Cookie",
                         std::string(sessionCookie) + "=; Path=/user/; Max-Age=0" + cookieAttributes(request));
    return response;
}
