#include "ScoreServer.h"

#include <ctime>

#include "AccountRules.h"
#include "PageTexts.h"
#include "Pages.h"
#include "PasswordHasher.h"
#include "Replies.h"
#include "ReplyCode.h"
#include "ScoreFormReader.h"
#include "ScoreJudgement.h"
#include "TextChecks.h"
#include "UrlQuery.h"
#include "online/GameNumber.h"
#include "online/HexText.h"

namespace
{
constexpr const char* sessionCookie = "sandolin_session";
constexpr std::int64_t sessionLifetimeMs = 2LL * 60 * 60 * 1000;
constexpr std::int64_t resetLifetimeMs = 60LL * 60 * 1000;
constexpr std::int64_t rankedRows = 100;

using Replies::languageOf;

// The parameters of the address or of a form body; a 400 page in refusal when they are not well formed.
std::optional<UrlQuery> parameters(const HttpRequest& request, std::string_view text, HttpResponse& refusal)
{
    std::optional<UrlQuery> query = UrlQuery::parse(text);
    if (!query)
        refusal = Replies::message(request, 400, "bad_request_title", "bad_request_body");
    return query;
}

std::optional<UrlQuery> queryOf(const HttpRequest& request, HttpResponse& refusal)
{
    return parameters(request, UrlQuery::ofTarget(request.target), refusal);
}

bool isToken(const std::string& text)
{
    return text.size() == 64 && text.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

// A text as the log shows it: bytes outside printable ASCII, the space among them, escaped again
// as %XX, so that no request can forge a log line or a field of one.
std::string logged(const std::string& text)
{
    std::string shown;
    for (char c : text.substr(0, 200))
    {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte > 0x7E || byte == '%')
        {
            shown += '%';
            appendHexByte(shown, byte);
        }
        else
            shown += c;
    }
    return shown;
}

std::string timestamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}
}

ScoreServer::ScoreServer(ServerConfig serverConfig, ScoreDatabase& database, std::ostream& logStream)
    : config(std::move(serverConfig)), store(database), log(logStream),
      http(config.limits, config.workers, config.trustedProxy,
           [this](const HttpRequest& request) { return routes.answer(request); },
           [this](const HttpRequest& request, const HttpResponse& response) {
               logLine(logged(request.method) + ' ' + logged(request.path) + ' ' + std::to_string(response.status));
           }),
      failedLoginsPerAccount(5, std::chrono::minutes(15)), failedLoginsPerAddress(30, std::chrono::minutes(15)),
      mailsPerAddress(10, std::chrono::hours(1))
{
    addRoutes();
}

ScoreServer::~ScoreServer() = default;

bool ScoreServer::bind()
{
    return http.bind(config.listenHost, config.listenPort);
}

void ScoreServer::run()
{
    if (!http.run())
        logLine("the HTTP layer cannot start");
}

void ScoreServer::stop()
{
    http.stop();
}

void ScoreServer::logLine(const std::string& line)
{
    std::lock_guard<std::mutex> guard(logLock);
    log << timestamp() << ' ' << line << '\n' << std::flush;
}

std::string ScoreServer::publicUrl() const
{
    if (!config.publicUrl.empty())
        return config.publicUrl;
    return "http://" + config.listenHost + ":" + std::to_string(http.port());
}

HttpResponse ScoreServer::guarded(const HttpRequest& request, HttpResponse (ScoreServer::*route)(const HttpRequest&),
                                  bool plainText)
{
    try
    {
        return (this->*route)(request);
    }
    catch (const SqlUnavailable& failure)
    {
        logLine("unavailable " + logged(request.method) + ' ' + logged(request.path) + ": " + failure.what());
        HttpResponse response = plainText ? Replies::text(503, "the score database is unavailable\n")
                                          : Replies::message(request, 503, "unavailable_title", "unavailable_body");
        response.headers.add("Retry-After", "30");
        return response;
    }
}

void ScoreServer::addRoutes()
{
    const auto route = [this](HttpResponse (ScoreServer::*handler)(const HttpRequest&), bool plainText = false) {
        return [this, handler, plainText](const HttpRequest& request) { return guarded(request, handler, plainText); };
    };
    routes.add("POST", "/r0005.asp", route(&ScoreServer::registration, true));
    routes.add("GET", "/redirect.asp", route(&ScoreServer::redirect));
    routes.add("GET", "/", [](const HttpRequest& request) {
        return Replies::page(200, Pages::home(languageOf(request)));
    });
    routes.add("GET", "/competition", route(&ScoreServer::competition));
    routes.add("GET", "/newuser", route(&ScoreServer::signUpForm));
    routes.add("POST", "/newuser", route(&ScoreServer::signUp));
    routes.add("GET", "/getpass.asp", route(&ScoreServer::passwordReminder));
    routes.add("GET", "/resetpass", route(&ScoreServer::passwordResetForm));
    routes.add("POST", "/resetpass", route(&ScoreServer::passwordReset));
    routes.add("GET", "/version.asp", route(&ScoreServer::versionPage));
    routes.add("GET", "/dll/", [this](const HttpRequest& request) {
        return Replies::page(200, Pages::download(languageOf(request), config.makerSite));
    });
    routes.add("GET", "/sendgamefromgame.asp", route(&ScoreServer::sendGame));
    routes.add("GET", "/user/default.asp", route(&ScoreServer::accountPage));
    routes.add("POST", "/user/login", route(&ScoreServer::login));
    routes.setNotFound([](const HttpRequest& request) {
        return Replies::message(request, 404, "not_found_title", "not_found_body");
    });
}

ScoreServer::Login ScoreServer::checkLogin(const std::string& name, const std::string& password,
                                           const std::string& address, Account& account)
{
    const std::string accountKey = asciiLowerCase(name);
    if (failedLoginsPerAccount.exhausted(accountKey) || failedLoginsPerAddress.exhausted(address))
        return Login::Limited;
    std::optional<Account> found;
    if (AccountRules::isEmailAddress(name))
        found = store.findAccount(name);
    if (found && PasswordHasher::matches(found->passwordHash, password))
    {
        account = *found;
        return Login::Accepted;
    }
    failedLoginsPerAddress.note(address);
    if (!found)
        return Login::UnknownAccount;
    failedLoginsPerAccount.note(accountKey);
    return Login::WrongPassword;
}

HttpResponse ScoreServer::registration(const HttpRequest& request)
{
    std::string problem;
    const std::optional<SubmittedScore> form = ScoreFormReader::read(request.body, config.scrambleKey, problem);
    if (!form)
        return Replies::text(400, "bad registration form: " + problem + "\n");
    if (form->gameId != gameNumber)
        return Replies::text(400, "bad registration form: not this game's number\n");
    int code = ReplyCode::accepted;
    Account account;
    if (!config.knownBuilds.contains(form->programIntegrity, form->programLength))
        code = ReplyCode::unknownBuild;
    else
    {
        const Login login = checkLogin(form->userName, form->password, request.clientAddress, account);
        if (login == Login::Limited)
            code = ReplyCode::tooManyAttempts;
        else if (login == Login::UnknownAccount)
            code = ReplyCode::unknownUser;
        else if (login == Login::WrongPassword)
            code = ReplyCode::wrongPassword;
        else
        {
            const ScoreVerdict verdict = judgeScore(*form);
            if (verdict == ScoreVerdict::Implausible)
                code = ReplyCode::implausible;
            else if (store.recordRegistration(account.id, *form, verdict == ScoreVerdict::Genuine, wallClockMs()))
                code = ReplyCode::competitionBest;
        }
    }
    std::string reply = std::to_string(code);
    if (config.currentVersion > 1)
        reply += "\n" + std::to_string(config.currentVersion);
    return Replies::text(200, reply);
}

HttpResponse ScoreServer::redirect(const HttpRequest& request)
{
    HttpResponse refusal;
    const std::optional<UrlQuery> query = queryOf(request, refusal);
    if (!query)
        return refusal;
    const std::string button = query->text("button");
    std::string target;
    if (query->text("gameid") != std::to_string(gameNumber))
        target.clear();
    else if (button == "client")
        target = config.clientSite;
    else if (button == "brimlo")
        target = config.makerSite;
    else if (button == "competition")
        target = "/competition";
    else if (button == "new_user")
        target = "/newuser";
    if (target.empty())
        return Replies::message(request, 404, "not_found_title", "not_found_body");
    return Replies::redirect(302, target);
}

HttpResponse ScoreServer::competition(const HttpRequest& request)
{
    return Replies::page(200, Pages::competition(languageOf(request), store.top(rankedRows)));
}

HttpResponse ScoreServer::signUpForm(const HttpRequest& request)
{
    return Replies::page(200, Pages::signUp(languageOf(request), {}, {}));
}

HttpResponse ScoreServer::signUp(const HttpRequest& request)
{
    HttpResponse refusal;
    const std::optional<UrlQuery> form = parameters(request, request.body, refusal);
    if (!form)
        return refusal;
    const PageLanguage language = languageOf(request);
    const Pages::SignUpInput typed{form->text("email"), form->text("name")};
    const std::string password = form->text("password");
    const char* error = nullptr;
    if (!AccountRules::isEmailAddress(typed.email))
        error = "error_email";
    else if (!AccountRules::isDisplayName(typed.displayName))
        error = "error_display_name";
    else if (!AccountRules::isPassword(password))
        error = "error_password";
    else if (password != form->text("password2"))
        error = "error_password_mismatch";
    if (!error)
    {
        const std::string hash = PasswordHasher::hash(password);
        if (hash.empty())
            throw SqlUnavailable("no memory for the password hash");
        try
        {
            store.createAccount(typed.email, typed.displayName, hash, wallClockMs());
            return Replies::page(200, Pages::page(language, pageText(language, "new_user_title"),
                                                  Pages::paragraph(pageText(language, "new_user_done",
                                                                            typed.displayName))));
        }
        catch (const SqlConflict&)
        {
            error = "error_account_exists";
        }
    }
    return Replies::page(400, Pages::signUp(language, typed, pageText(language, error)));
}

HttpResponse ScoreServer::passwordReminder(const HttpRequest& request)
{
    HttpResponse refusal;
    const std::optional<UrlQuery> query = queryOf(request, refusal);
    if (!query)
        return refusal;
    const PageLanguage language = languageOf(request);
    const std::string mail = query->text("mail");
    if (mail.empty())
        return Replies::page(200, Pages::passwordAsk(language));
    if (!AccountRules::isEmailAddress(mail))
        return Replies::page(400, Pages::message(language, "password_title", pageText(language, "error_email")));
    // The page says the same whether or not the address has an account, so that it tells
    // nobody which addresses play.
    const std::string key = "reset " + asciiLowerCase(mail);
    if (!mailsPerAddress.exhausted(key))
    {
        if (const std::optional<Account> account = store.findAccount(mail))
        {
            mailsPerAddress.note(key);
            const std::string token = PasswordHasher::newToken();
            store.createPasswordReset(PasswordHasher::tokenHash(token), account->id, wallClockMs() + resetLifetimeMs);
            store.queueMail(account->email, pageText(language, "password_mail_subject"),
                            pageText(language, "password_mail_body", publicUrl() + "/resetpass?token=" + token),
                            wallClockMs());
        }
    }
    return Replies::page(200, Pages::message(language, "password_title", pageText(language, "password_sent", mail)));
}

HttpResponse ScoreServer::passwordResetForm(const HttpRequest& request)
{
    HttpResponse refusal;
    const std::optional<UrlQuery> query = queryOf(request, refusal);
    if (!query)
        return refusal;
    return Replies::page(200, Pages::passwordReset(languageOf(request), query->text("token"), {}));
}

HttpResponse ScoreServer::passwordReset(const HttpRequest& request)
{
    HttpResponse refusal;
    const std::optional<UrlQuery> form = parameters(request, request.body, refusal);
    if (!form)
        return refusal;
    const PageLanguage language = languageOf(request);
    const std::string token = form->text("token");
    const std::string password = form->text("password");
    const char* error = nullptr;
    if (!AccountRules::isPassword(password))
        error = "error_password";
    else if (password != form->text("password2"))
        error = "error_password_mismatch";
    if (error)
        return Replies::page(400, Pages::passwordReset(language, token, pageText(language, error)));
    const std::optional<std::int64_t> user =
        isToken(token) ? store.takePasswordReset(PasswordHasher::tokenHash(token), wallClockMs()) : std::nullopt;
    if (!user)
        return Replies::page(400, Pages::message(language, "reset_title", pageText(language, "reset_invalid")));
    const std::string hash = PasswordHasher::hash(password);
    if (hash.empty())
        throw SqlUnavailable("no memory for the password hash");
    store.setPasswordHash(*user, hash);
    return Replies::page(200, Pages::message(language, "reset_title", pageText(language, "reset_done")));
}

HttpResponse ScoreServer::versionPage(const HttpRequest& request)
{
    HttpResponse refusal;
    const std::optional<UrlQuery> query = queryOf(request, refusal);
    if (!query)
        return refusal;
    // The game names the announced version in the parameter "gameid".
    const std::optional<std::int32_t> version = parseSigned32(query->text("gameid"));
    if (!version || *version < 1)
        return Replies::message(request, 400, "bad_request_title", "bad_request_body");
    return Replies::page(200, Pages::version(languageOf(request), *version));
}

HttpResponse ScoreServer::sendGame(const HttpRequest& request)
{
    HttpResponse refusal;
    const std::optional<UrlQuery> query = queryOf(request, refusal);
    if (!query)
        return refusal;
    const PageLanguage language = languageOf(request);
    const Pages::Mail mail{query->text("from"), query->text("to"), {}, {}};
    const std::string computerId = query->text("computerid");
    if (!AccountRules::isEmailAddress(mail.from) || !AccountRules::isEmailAddress(mail.to) ||
        !isPrintableAscii(computerId))
        return Replies::page(400, Pages::message(language, "send_title", pageText(language, "send_invalid")));
    const std::string addressKey = "invite " + request.clientAddress;
    const std::string computerKey = "invite computer " + computerId;
    if (mailsPerAddress.exhausted(addressKey) || mailsPerAddress.exhausted(computerKey))
        return Replies::page(429, Pages::message(language, "send_title", pageText(language, "send_too_many")));
    mailsPerAddress.note(addressKey);
    mailsPerAddress.note(computerKey);
    Pages::Mail sent = mail;
    sent.subject = pageText(language, "invite_subject", mail.from);
    sent.body = pageText(language, "invite_body", mail.from) + publicUrl() + "/dll/";
    store.recordInvitation(computerId, sent.from, sent.to, sent.subject, sent.body, wallClockMs());
    return Replies::page(200, Pages::invitationSent(language, sent));
}

HttpResponse ScoreServer::accountPage(const HttpRequest& request)
{
    HttpResponse refusal;
    const std::optional<UrlQuery> query = queryOf(request, refusal);
    if (!query)
        return refusal;
    // The game's address carries the password: check it once, then send the browser on to an
    // address without it, so that it stays out of the history, the log and any referrer.
    if (query->value("loginname") || query->value("loginpassword"))
        return logIn(request, query->text("loginname"), query->text("loginpassword"));
    const PageLanguage language = languageOf(request);
    const std::string token = Replies::cookieValue(request, sessionCookie);
    if (isToken(token))
        if (const std::optional<std::int64_t> user = store.sessionUser(PasswordHasher::tokenHash(token), wallClockMs()))
            if (const std::optional<AccountSummary> summary = store.summary(*user, 50))
                return Replies::page(200, Pages::account(language, *summary));
    const std::string failure = query->text("failed");
    const char* error = failure == "login" ? "login_failed" : failure == "limited" ? "login_limited" : nullptr;
    return Replies::page(200, Pages::login(language, error ? pageText(language, error) : std::string()));
}

HttpResponse ScoreServer::login(const HttpRequest& request)
{
    HttpResponse refusal;
    const std::optional<UrlQuery> form = parameters(request, request.body, refusal);
    if (!form)
        return refusal;
    return logIn(request, form->text("loginname"), form->text("loginpassword"));
}

HttpResponse ScoreServer::logIn(const HttpRequest& request, const std::string& name, const std::string& password)
{
    Account account;
    const Login result = checkLogin(name, password, request.clientAddress, account);
    if (result != Login::Accepted)
        return Replies::redirect(303, std::string("/user/default.asp?failed=") +
                                          (result == Login::Limited ? "limited" : "login"));
    const std::string token = PasswordHasher::newToken();
    store.createSession(PasswordHasher::tokenHash(token), account.id, wallClockMs() + sessionLifetimeMs);
    HttpResponse response = Replies::redirect(303, "/user/default.asp");
    response.headers.add("Set-Cookie", std::string(sessionCookie) + "=" + token +
                                           "; Path=/user/; HttpOnly; SameSite=Lax; Max-Age=" +
                                           std::to_string(sessionLifetimeMs / 1000));
    return response;
}
