#include "ScoreServer.h"

#include <httplib.h>

#include <chrono>
#include <thread>
#include <ctime>

#include "AccountRules.h"
#include "PageTexts.h"
#include "Pages.h"
#include "PasswordHasher.h"
#include "ReplyCode.h"
#include "ScoreFormReader.h"
#include "ScoreJudgement.h"
#include "TextChecks.h"
#include "UrlQuery.h"
#include "online/GameNumber.h"
#include "online/HexText.h"

namespace
{
constexpr std::size_t maximumBody = 16 * 1024;
constexpr const char* sessionCookie = "sandolin_session";
constexpr std::int64_t sessionLifetimeMs = 2LL * 60 * 60 * 1000;
constexpr std::int64_t resetLifetimeMs = 60LL * 60 * 1000;
constexpr std::int64_t rankedRows = 100;

PageLanguage languageOf(const httplib::Request& request)
{
    return chooseLanguage(request.get_header_value("Accept-Language"));
}

void sendPage(httplib::Response& response, int status, std::string html)
{
    response.status = status;
    response.set_header("Content-Security-Policy",
                        "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'; frame-ancestors 'none'");
    response.set_header("X-Content-Type-Options", "nosniff");
    response.set_header("Referrer-Policy", "no-referrer");
    response.set_header("Cache-Control", "no-store");
    response.set_content(html, "text/html; charset=utf-8");
}

void sendMessage(const httplib::Request& request, httplib::Response& response, int status, const char* titleKey,
                 const char* textKey)
{
    const PageLanguage language = languageOf(request);
    sendPage(response, status, Pages::message(language, titleKey, pageText(language, textKey)));
}

void sendText(httplib::Response& response, int status, const std::string& text)
{
    response.status = status;
    response.set_header("X-Content-Type-Options", "nosniff");
    response.set_content(text, "text/plain; charset=utf-8");
}

void redirectTo(httplib::Response& response, const std::string& location)
{
    response.status = 303;
    response.set_header("Location", location);
    response.set_header("Cache-Control", "no-store");
    response.set_header("Referrer-Policy", "no-referrer");
}

// The parameters of the address, or of a form body; nothing (and a 400 page sent) when they are
// not well formed.
std::optional<UrlQuery> parameters(const httplib::Request& request, httplib::Response& response,
                                   std::string_view text)
{
    std::optional<UrlQuery> query = UrlQuery::parse(text);
    if (!query)
        sendMessage(request, response, 400, "bad_request_title", "bad_request_body");
    return query;
}

std::optional<UrlQuery> queryOf(const httplib::Request& request, httplib::Response& response)
{
    return parameters(request, response, UrlQuery::ofTarget(request.target));
}

std::string cookieValue(const httplib::Request& request, const std::string& name)
{
    const std::string header = request.get_header_value("Cookie");
    std::size_t at = 0;
    while (at < header.size())
    {
        std::size_t end = header.find(';', at);
        if (end == std::string::npos)
            end = header.size();
        std::string part = header.substr(at, end - at);
        const std::size_t start = part.find_first_not_of(' ');
        part = start == std::string::npos ? std::string() : part.substr(start);
        if (part.rfind(name + "=", 0) == 0)
            return part.substr(name.size() + 1);
        at = end + 1;
    }
    return {};
}

bool isToken(const std::string& text)
{
    return text.size() == 64 && text.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

// The path as the log shows it: bytes outside printable ASCII (a decoded line feed among them)
// escaped again as %XX, so that no request can forge a log line.
std::string loggedPath(const std::string& path)
{
    std::string shown;
    for (char c : path.substr(0, 200))
    {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte > 0x7E)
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

// Turns a database failure into "service unavailable", so that nothing unstored is acknowledged.
template <class Handler>
httplib::Server::Handler guarded(ScoreServer* server, Handler handler, bool plainText = false)
{
    return [server, handler, plainText](const httplib::Request& request, httplib::Response& response) {
        try
        {
            (server->*handler)(request, response);
        }
        catch (const SqlUnavailable&)
        {
            response = httplib::Response();
            response.set_header("Retry-After", "30");
            if (plainText)
                sendText(response, 503, "the score database is unavailable\n");
            else
                sendMessage(request, response, 503, "unavailable_title", "unavailable_body");
        }
    };
}
}

ScoreServer::ScoreServer(ServerConfig serverConfig, ScoreDatabase& database, std::ostream& logStream)
    : config(std::move(serverConfig)), store(database), log(logStream), http(std::make_unique<httplib::Server>()),
      failedLoginsPerAccount(5, std::chrono::minutes(15)), failedLoginsPerAddress(30, std::chrono::minutes(15)),
      mailsPerAddress(10, std::chrono::hours(1))
{
    const unsigned workers = config.workers == 0 ? 1 : config.workers;
    http->new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
    http->set_payload_max_length(maximumBody);
    http->set_read_timeout(std::chrono::seconds(5));
    http->set_write_timeout(std::chrono::seconds(5));
    http->set_keep_alive_timeout(5);
    http->set_keep_alive_max_count(100);
    http->set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        std::lock_guard<std::mutex> guard(logLock);
        log << timestamp() << ' ' << request.remote_addr << ' ' << loggedPath(request.method) << ' ' << loggedPath(request.path) << ' '
            << response.status << '\n'
            << std::flush;
    });
    routes();
}

ScoreServer::~ScoreServer() = default;

bool ScoreServer::bind()
{
    if (config.listenPort == 0)
    {
        const int port = http->bind_to_any_port(config.listenHost);
        if (port <= 0)
            return false;
        boundPort = static_cast<std::uint16_t>(port);
        return true;
    }
    if (!http->bind_to_port(config.listenHost, config.listenPort))
        return false;
    boundPort = config.listenPort;
    return true;
}

void ScoreServer::run()
{
    {
        std::lock_guard<std::mutex> guard(runLock);
        if (stopRequested)
            return;
        serving = true;
    }
    http->listen_after_bind();
    serving = false;
}

void ScoreServer::stop()
{
    {
        std::lock_guard<std::mutex> guard(runLock);
        stopRequested = true;
        if (!serving)
            return;
    }
    // The library ignores a stop that comes before its loop runs: wait for the loop (or its end).
    while (serving && !http->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    http->stop();
}

std::string ScoreServer::publicUrl() const
{
    if (!config.publicUrl.empty())
        return config.publicUrl;
    return "http://" + config.listenHost + ":" + std::to_string(boundPort);
}

void ScoreServer::routes()
{
    http->Post("/r0005.asp", guarded(this, &ScoreServer::registration, true));
    http->Get("/redirect.asp", guarded(this, &ScoreServer::redirect));
    http->Get("/", [](const httplib::Request& request, httplib::Response& response) {
        sendPage(response, 200, Pages::home(languageOf(request)));
    });
    http->Get("/competition", guarded(this, &ScoreServer::competition));
    http->Get("/newuser", guarded(this, &ScoreServer::signUpForm));
    http->Post("/newuser", guarded(this, &ScoreServer::signUp));
    http->Get("/getpass.asp", guarded(this, &ScoreServer::passwordReminder));
    http->Get("/resetpass", guarded(this, &ScoreServer::passwordResetForm));
    http->Post("/resetpass", guarded(this, &ScoreServer::passwordReset));
    http->Get("/version.asp", guarded(this, &ScoreServer::versionPage));
    http->Get("/dll/", [this](const httplib::Request& request, httplib::Response& response) {
        sendPage(response, 200, Pages::download(languageOf(request), config.makerSite));
    });
    http->Get("/sendgamefromgame.asp", guarded(this, &ScoreServer::sendGame));
    http->Get("/user/default.asp", guarded(this, &ScoreServer::accountPage));
    http->Post("/user/login", guarded(this, &ScoreServer::login));
    http->set_error_handler([](const httplib::Request& request, httplib::Response& response) {
        if (response.status == 404)
            sendMessage(request, response, 404, "not_found_title", "not_found_body");
        else if (response.body.empty())
            sendText(response, response.status, "request refused\n");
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

void ScoreServer::registration(const httplib::Request& request, httplib::Response& response)
{
    std::string problem;
    const std::optional<SubmittedScore> form = ScoreFormReader::read(request.body, config.scrambleKey, problem);
    if (!form)
    {
        sendText(response, 400, "bad registration form: " + problem + "\n");
        return;
    }
    if (form->gameId != gameNumber)
    {
        sendText(response, 400, "bad registration form: not this game's number\n");
        return;
    }
    int code = ReplyCode::accepted;
    Account account;
    if (!config.knownBuilds.contains(form->programIntegrity, form->programLength))
        code = ReplyCode::unknownBuild;
    else
    {
        const Login login = checkLogin(form->userName, form->password, request.remote_addr, account);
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
    sendText(response, 200, reply);
}

void ScoreServer::redirect(const httplib::Request& request, httplib::Response& response)
{
    const std::optional<UrlQuery> query = queryOf(request, response);
    if (!query)
        return;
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
    {
        sendMessage(request, response, 404, "not_found_title", "not_found_body");
        return;
    }
    response.status = 302;
    response.set_header("Location", target);
}

void ScoreServer::competition(const httplib::Request& request, httplib::Response& response)
{
    sendPage(response, 200, Pages::competition(languageOf(request), store.top(rankedRows)));
}

void ScoreServer::signUpForm(const httplib::Request& request, httplib::Response& response)
{
    sendPage(response, 200, Pages::signUp(languageOf(request), {}, {}));
}

void ScoreServer::signUp(const httplib::Request& request, httplib::Response& response)
{
    const std::optional<UrlQuery> form = parameters(request, response, request.body);
    if (!form)
        return;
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
            sendPage(response, 200,
                     Pages::page(language, pageText(language, "new_user_title"),
                                 Pages::paragraph(pageText(language, "new_user_done", typed.displayName))));
            return;
        }
        catch (const SqlConflict&)
        {
            error = "error_account_exists";
        }
    }
    sendPage(response, 400, Pages::signUp(language, typed, pageText(language, error)));
}

void ScoreServer::passwordReminder(const httplib::Request& request, httplib::Response& response)
{
    const std::optional<UrlQuery> query = queryOf(request, response);
    if (!query)
        return;
    const PageLanguage language = languageOf(request);
    const std::string mail = query->text("mail");
    if (mail.empty())
    {
        sendPage(response, 200, Pages::passwordAsk(language));
        return;
    }
    if (!AccountRules::isEmailAddress(mail))
    {
        sendPage(response, 400, Pages::message(language, "password_title", pageText(language, "error_email")));
        return;
    }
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
    sendPage(response, 200, Pages::message(language, "password_title", pageText(language, "password_sent", mail)));
}

void ScoreServer::passwordResetForm(const httplib::Request& request, httplib::Response& response)
{
    const std::optional<UrlQuery> query = queryOf(request, response);
    if (!query)
        return;
    sendPage(response, 200, Pages::passwordReset(languageOf(request), query->text("token"), {}));
}

void ScoreServer::passwordReset(const httplib::Request& request, httplib::Response& response)
{
    const std::optional<UrlQuery> form = parameters(request, response, request.body);
    if (!form)
        return;
    const PageLanguage language = languageOf(request);
    const std::string token = form->text("token");
    const std::string password = form->text("password");
    const char* error = nullptr;
    if (!AccountRules::isPassword(password))
        error = "error_password";
    else if (password != form->text("password2"))
        error = "error_password_mismatch";
    if (error)
    {
        sendPage(response, 400, Pages::passwordReset(language, token, pageText(language, error)));
        return;
    }
    const std::optional<std::int64_t> user =
        isToken(token) ? store.takePasswordReset(PasswordHasher::tokenHash(token), wallClockMs()) : std::nullopt;
    if (!user)
    {
        sendPage(response, 400, Pages::message(language, "reset_title", pageText(language, "reset_invalid")));
        return;
    }
    const std::string hash = PasswordHasher::hash(password);
    if (hash.empty())
        throw SqlUnavailable("no memory for the password hash");
    store.setPasswordHash(*user, hash);
    sendPage(response, 200, Pages::message(language, "reset_title", pageText(language, "reset_done")));
}

void ScoreServer::versionPage(const httplib::Request& request, httplib::Response& response)
{
    const std::optional<UrlQuery> query = queryOf(request, response);
    if (!query)
        return;
    // The game names the announced version in the parameter "gameid".
    const std::optional<std::int32_t> version = parseSigned32(query->text("gameid"));
    if (!version || *version < 1)
    {
        sendMessage(request, response, 400, "bad_request_title", "bad_request_body");
        return;
    }
    sendPage(response, 200, Pages::version(languageOf(request), *version));
}

void ScoreServer::sendGame(const httplib::Request& request, httplib::Response& response)
{
    const std::optional<UrlQuery> query = queryOf(request, response);
    if (!query)
        return;
    const PageLanguage language = languageOf(request);
    const Pages::Mail mail{query->text("from"), query->text("to"), {}, {}};
    const std::string computerId = query->text("computerid");
    if (!AccountRules::isEmailAddress(mail.from) || !AccountRules::isEmailAddress(mail.to) ||
        !isPrintableAscii(computerId))
    {
        sendPage(response, 400, Pages::message(language, "send_title", pageText(language, "send_invalid")));
        return;
    }
    const std::string addressKey = "invite " + request.remote_addr;
    const std::string computerKey = "invite computer " + computerId;
    if (mailsPerAddress.exhausted(addressKey) || mailsPerAddress.exhausted(computerKey))
    {
        sendPage(response, 429, Pages::message(language, "send_title", pageText(language, "send_too_many")));
        return;
    }
    mailsPerAddress.note(addressKey);
    mailsPerAddress.note(computerKey);
    Pages::Mail sent = mail;
    sent.subject = pageText(language, "invite_subject", mail.from);
    sent.body = pageText(language, "invite_body", mail.from) + publicUrl() + "/dll/";
    store.recordInvitation(computerId, sent.from, sent.to, sent.subject, sent.body, wallClockMs());
    sendPage(response, 200, Pages::invitationSent(language, sent));
}

void ScoreServer::accountPage(const httplib::Request& request, httplib::Response& response)
{
    const std::optional<UrlQuery> query = queryOf(request, response);
    if (!query)
        return;
    // The game's address carries the password: check it once, then send the browser on to an
    // address without it, so that it stays out of the history, the log and any referrer.
    if (query->value("loginname") || query->value("loginpassword"))
    {
        logIn(request, response, query->text("loginname"), query->text("loginpassword"));
        return;
    }
    const PageLanguage language = languageOf(request);
    const std::string token = cookieValue(request, sessionCookie);
    if (isToken(token))
        if (const std::optional<std::int64_t> user = store.sessionUser(PasswordHasher::tokenHash(token), wallClockMs()))
            if (const std::optional<AccountSummary> summary = store.summary(*user, 50))
            {
                sendPage(response, 200, Pages::account(language, *summary));
                return;
            }
    const std::string failure = query->text("failed");
    const char* error = failure == "login" ? "login_failed" : failure == "limited" ? "login_limited" : nullptr;
    sendPage(response, 200, Pages::login(language, error ? pageText(language, error) : std::string()));
}

void ScoreServer::login(const httplib::Request& request, httplib::Response& response)
{
    const std::optional<UrlQuery> form = parameters(request, response, request.body);
    if (!form)
        return;
    logIn(request, response, form->text("loginname"), form->text("loginpassword"));
}

void ScoreServer::logIn(const httplib::Request& request, httplib::Response& response, const std::string& name,
                        const std::string& password)
{
    Account account;
    const Login result = checkLogin(name, password, request.remote_addr, account);
    if (result != Login::Accepted)
    {
        redirectTo(response, std::string("/user/default.asp?failed=") + (result == Login::Limited ? "limited" : "login"));
        return;
    }
    const std::string token = PasswordHasher::newToken();
    store.createSession(PasswordHasher::tokenHash(token), account.id, wallClockMs() + sessionLifetimeMs);
    response.set_header("Set-Cookie", std::string(sessionCookie) + "=" + token +
                                          "; Path=/user/; HttpOnly; SameSite=Lax; Max-Age=" +
                                          std::to_string(sessionLifetimeMs / 1000));
    redirectTo(response, "/user/default.asp");
}
