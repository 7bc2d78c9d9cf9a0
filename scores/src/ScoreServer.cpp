#include "ScoreServer.h"

#include <algorithm>
#include <ctime>
#include <thread>

#include "AccountRules.h"
#include "AttemptRules.h"
#include "ClientAddress.h"
#include "PageTexts.h"
#include "Pages.h"
#include "PasswordHasher.h"
#include "Replies.h"
#include "ReplyCode.h"
#include "ScoreFormReader.h"
#include "ScoreJudgement.h"
#include "TextChecks.h"
#include "UrlQuery.h"
#include "WebRoot.h"
#include "online/GameNumber.h"
#include "online/HexText.h"
#include "online/ScoreSubmission.h"

namespace
{
constexpr const char* sessionCookie = "sandolin_session";
constexpr std::int64_t sessionLifetimeMs = 2LL * 60 * 60 * 1000;
constexpr std::int64_t resetLifetimeMs = 60LL * 60 * 1000;
// Pages beyond this would be read by an offset too long to be cheap; no competition has so many.
constexpr std::uint32_t maximumPage = 100000;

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

// A moment as the pages name it: "14:05 UTC".
std::string clockTime(std::int64_t millisecondsSince1970)
{
    const std::time_t seconds = static_cast<std::time_t>(millisecondsSince1970 / 1000);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%H:%M UTC", &parts);
    return text;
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
      tokens(store.sharedSecret("form key", PasswordHasher::newToken())),
      http(
          config.limits, config.workers, config.trustedProxy,
          [this](const HttpRequest& request) { return routes.answer(request); },
          [this](const HttpRequest& request, const HttpResponse& response, double seconds) {
              metrics.countRequest(routes.routeOf(request.path), response.status, seconds);
              logLine(logged(request.method) + ' ' + logged(request.path) + ' ' + std::to_string(response.status));
          })
{
    if (config.serveMetrics)
    {
        metricsRoutes.add("GET", "/metrics", [this](const HttpRequest&) {
            HttpResponse response = Replies::text(200, metrics.text() + verificationMetrics());
            response.headers = {};
            response.headers.add("Content-Type", "text/plain; version=0.0.4; charset=utf-8");
            return response;
        });
        metricsRoutes.add("GET", "/healthz", [this](const HttpRequest& request) { return health(request); });
        metricsHttp = std::make_unique<HttpServer>(
            config.limits, 2, std::string(),
            [this](const HttpRequest& request) { return metricsRoutes.answer(request); }, nullptr);
    }
    // Each hash takes 64 MiB: however many workers serve, only so many hash at once.
    PasswordHasher::limitConcurrentHashes(std::min(config.workers, std::max(1u, std::thread::hardware_concurrency())));
    startVerification(database);
    addRoutes();
}

ScoreServer::~ScoreServer() = default;

bool ScoreServer::bind()
{
    return http.bind(config.listenHost, config.listenPort) &&
           (!metricsHttp || metricsHttp->bind(config.metricsHost, config.metricsPort));
}

void ScoreServer::run()
{
    std::thread metricsServing;
    if (metricsHttp)
        metricsServing = std::thread([this] { metricsHttp->run(); });
    if (!http.run())
        logLine("the HTTP layer cannot start");
    if (metricsHttp)
    {
        metricsHttp->stop();
        metricsServing.join();
    }
}

void ScoreServer::stop()
{
    http.stop();
    if (metricsHttp)
        metricsHttp->stop();
}

HttpResponse ScoreServer::health(const HttpRequest&)
{
    // A database that answers but cannot store (a full disk, a lock nobody lets go) refuses
    // every registration: the instance is not healthy then either.
    if (store.writes())
        return Replies::text(200, "ok\n");
    return Replies::text(503, "the database cannot store a registration now\n");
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

HttpResponse ScoreServer::guarded(const HttpRequest& request, const std::function<HttpResponse()>& route,
                                  bool plainText)
{
    try
    {
        return route();
    }
    catch (const SqlUnavailable& failure)
    {
        metrics.countDatabaseError();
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
        return [this, handler, plainText](const HttpRequest& request) {
            return guarded(
                request, [&] { return (this->*handler)(request); }, plainText);
        };
    };
    routes.add("POST", scoreFormPath, route(&ScoreServer::registration, true));
    routes.add("GET", "/redirect.asp", route(&ScoreServer::redirect));
    routes.add("GET", "/",
               [](const HttpRequest& request) { return Replies::page(200, Pages::home(languageOf(request))); });
    routes.add("GET", "/competition", route(&ScoreServer::competition));
    routes.add("GET", "/healthz", [this](const HttpRequest& request) { return health(request); });
    routes.add("GET", "/newuser", route(&ScoreServer::signUpForm));
    addFormRoute(ServerForms::signUp, &ScoreServer::signUp);
    routes.add("GET", "/getpass.asp", route(&ScoreServer::passwordReminder));
    addFormRoute(ServerForms::passwordMail, &ScoreServer::passwordMail);
    routes.add("GET", "/resetpass", route(&ScoreServer::passwordResetForm));
    addFormRoute(ServerForms::passwordReset, &ScoreServer::passwordReset);
    routes.add("GET", "/version.asp", route(&ScoreServer::versionPage));
    routes.add("GET", "/dll/", [this](const HttpRequest& request) {
        return Replies::page(200, Pages::download(languageOf(request), config.makerSite));
    });
    routes.add("GET", "/sendgamefromgame.asp", route(&ScoreServer::sendGame));
    addFormRoute(ServerForms::invitation, &ScoreServer::invite);
    routes.add("GET", "/user/default.asp", route(&ScoreServer::accountPage));
    addFormRoute(ServerForms::login, &ScoreServer::login);
    addFormRoute(ServerForms::logout, &ScoreServer::logout);
    routes.add("POST", replayUploadPath, route(&ScoreServer::replayUpload, true));
    routes.addPrefix("GET", "/replays/", route(&ScoreServer::replayFile));
    routes.add("GET", "/play", [](const HttpRequest&) { return Replies::redirect(302, "/play/"); });
    routes.addPrefix("GET", "/play/", [this](const HttpRequest& request) {
        const WebRoot::Reply file = WebRoot(config.webRoot).serve(std::string_view(request.path).substr(6));
        HttpResponse response;
        response.status = file.status;
        response.headers.add("Content-Type", file.contentType);
        if (!file.cacheControl.empty())
            response.headers.add("Cache-Control", file.cacheControl);
        // The game's page runs its own scripts and WebAssembly: its policy limits where it may be
        // framed and what it may embed, not what it runs.
        response.headers.add("Content-Security-Policy",
                             "frame-ancestors 'none'; object-src 'none'; base-uri 'self'; form-action 'self'");
        response.body = file.body;
        return response;
    });
    routes.setNotFound(
        [](const HttpRequest& request) { return Replies::message(request, 404, "not_found_title", "not_found_body"); });
}

std::string ScoreServer::cookieAttributes(const HttpRequest& request) const
{
    return std::string("; HttpOnly; SameSite=Lax") + (request.overHttps ? "; Secure" : "");
}

ScoreServer::Form ScoreServer::formFor(const HttpRequest& request, const FormDescription& description)
{
    Form form;
    std::string browser = Replies::cookieValue(request, FormTokens::cookieName);
    if (!isToken(browser))
    {
        browser = PasswordHasher::newToken();
        form.setCookie = std::string(FormTokens::cookieName) + "=" + browser + "; Path=/" + cookieAttributes(request);
    }
    form.token = tokens.issue(description.name, browser, wallClockMs());
    return form;
}

HttpResponse ScoreServer::formPage(int status, std::string html, const Form& form)
{
    HttpResponse response = Replies::page(status, std::move(html));
    if (!form.setCookie.empty())
        response.headers.add("Set-Cookie", form.setCookie);
    return response;
}

bool ScoreServer::formAccepted(const HttpRequest& request, const UrlQuery& fields, const FormDescription& form)
{
    return !FormTokens::crossSite(request) &&
           tokens.valid(fields.text(FormTokens::fieldName), form.name,
                        Replies::cookieValue(request, FormTokens::cookieName), wallClockMs());
}

void ScoreServer::addFormRoute(const FormDescription& form, FormHandler handler)
{
    routes.add("POST", form.action, [this, &form, handler](const HttpRequest& request) {
        return guarded(
            request,
            [&] {
                HttpResponse refusal;
                const std::optional<UrlQuery> fields = parameters(request, request.body, refusal);
                if (!fields)
                    return refusal;
                if (!formAccepted(request, *fields, form))
                    return Replies::message(request, 403, "form_refused_title", "form_refused");
                return (this->*handler)(request, *fields);
            },
            false);
    });
}

ScoreServer::LoginCheck ScoreServer::checkLogin(const HttpRequest& request, const std::string& name,
                                                const std::string& password, const std::string& computerId)
{
    LoginCheck check;
    const std::string address = ClientAddress::limitKey(request.clientAddress);
    std::optional<Account> found;
    if (AccountRules::isEmailAddress(name))
        found = store.findAccount(name);
    if (found)
    {
        if (!computerId.empty())
            check.devices.push_back(AttemptRules::computerDevice(computerId));
        check.devices.push_back(AttemptRules::addressDevice(address));
        const std::string known = store.knownDevice(found->id, check.devices);
        check.attempts = known.empty() ? AttemptRules::login(asciiLowerCase(name), address)
                                       : AttemptRules::knownDeviceLogin(asciiLowerCase(name), known);
    }
    else
        check.attempts = AttemptRules::unknownAccountLogin(address);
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

HttpResponse ScoreServer::registration(const HttpRequest& request)
{
    std::string problem;
    const std::optional<SubmittedScore> form = ScoreFormReader::read(request.body, config.scrambleKey, problem);
    if (!form)
        return Replies::text(400, "bad registration form: " + problem + "\n");
    if (form->gameId != gameNumber)
        return Replies::text(400, "bad registration form: not this game's number\n");
    // Only codes the game acts on: a login refused by the limits is answered as a wrong password
    // (the game opens the password page, which says until when logins are paused), and a score
    // no real game makes is kept unranked and accepted, as a tampered one is.
    int code = ReplyCode::accepted;
    if (!config.knownBuilds.contains(form->programIntegrity, form->programLength))
        code = ReplyCode::unknownBuild;
    else
    {
        const LoginCheck login = checkLogin(request, form->userName, form->password, form->computerId);
        if (login.result == Login::UnknownAccount)
            code = ReplyCode::unknownUser;
        else if (login.result != Login::Accepted)
            code = ReplyCode::wrongPassword;
        else
        {
            // An account past its hourly ceiling is answered as a refused login too: the
            // password page the game opens says when registrations go on.
            const Recorded recorded = store.recordRegistration(
                login.account.id, *form, judgeScore(*form) == ScoreVerdict::Genuine, wallClockMs(),
                AttemptRules::registration(asciiLowerCase(form->userName)), login.attempts, login.devices);
            if (recorded == Recorded::competitionBest)
                code = ReplyCode::competitionBest;
            else if (recorded == Recorded::limited)
                code = ReplyCode::wrongPassword;
        }
    }
    metrics.countRegistration(code);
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
    HttpResponse refusal;
    const std::optional<UrlQuery> query = queryOf(request, refusal);
    if (!query)
        return refusal;
    std::int64_t page = 1;
    if (query->value("page"))
    {
        const std::optional<std::uint32_t> asked = parseUnsigned32(query->text("page"));
        if (!asked || *asked < 1 || *asked > maximumPage)
            return Replies::message(request, 400, "bad_request_title", "bad_request_body");
        page = *asked;
    }
    const PageLanguage language = languageOf(request);
    const std::string tag = "ranking-" + std::to_string(store.rankingVersion()) + "-" +
                            (config.rankVerifiedOnly ? "verified" : "best") + "-" + languageCode(language) + "-" +
                            std::to_string(page);
    bool beyondTheLast = false;
    HttpResponse response = Replies::validatedPage(request, tag, [&] {
        // One more than a page shows tells whether a next page exists.
        std::vector<RankedPlayer> players =
            store.ranking(ranking(), (page - 1) * Pages::playersPerPage, Pages::playersPerPage + 1);
        const bool hasNext = players.size() > static_cast<std::size_t>(Pages::playersPerPage);
        if (hasNext)
            players.pop_back();
        beyondTheLast = page > 1 && players.empty();
        return Pages::competition(language, players, page, hasNext);
    });
    if (beyondTheLast)
        return Replies::message(request, 404, "not_found_title", "not_found_body");
    return response;
}

HttpResponse ScoreServer::signUpForm(const HttpRequest& request)
{
    const Form form = formFor(request, ServerForms::signUp);
    return formPage(200, Pages::signUp(languageOf(request), {}, {}, form.token), form);
}

HttpResponse ScoreServer::signUp(const HttpRequest& request, const UrlQuery& fields)
{
    const PageLanguage language = languageOf(request);
    const Pages::SignUpInput typed{fields.text("email"), AccountRules::trimmedDisplayName(fields.text("name"))};
    const std::string password = fields.text("password");
    int status = 400;
    std::optional<PageTextKey> error;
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
        if (hash.empty())
            throw SqlUnavailable("no memory for the password hash");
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
            if (!error)
                error = PageTextKey("error_account_exists");
        }
    }
    const Form form = formFor(request, ServerForms::signUp);
    return formPage(status, Pages::signUp(language, typed, pageText(language, *error), form.token), form);
}

HttpResponse ScoreServer::passwordReminder(const HttpRequest& request)
{
    HttpResponse refusal;
    const std::optional<UrlQuery> query = queryOf(request, refusal);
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
        if (const std::int64_t until = store.pausedUntil(
                AttemptRules::login(asciiLowerCase(mail), ClientAddress::limitKey(request.clientAddress)),
                wallClockMs()))
            notice = pageText(language, "login_paused", clockTime(until));
        else if (const std::int64_t resumes =
                     store.pausedUntil(AttemptRules::registration(asciiLowerCase(mail)), wallClockMs()))
            notice = pageText(language, "registrations_paused", clockTime(resumes));
    }
    const Form form = formFor(request, ServerForms::passwordMail);
    return formPage(200, Pages::passwordAsk(language, mail, notice, form.token), form);
}

HttpResponse ScoreServer::passwordMail(const HttpRequest& request, const UrlQuery& fields)
{
    const PageLanguage language = languageOf(request);
    const std::string mail = fields.text("mail");
    if (!AccountRules::isEmailAddress(mail))
        return Replies::page(400, Pages::message(language, "password_title", pageText(language, "error_email")));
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

HttpResponse ScoreServer::passwordResetForm(const HttpRequest& request)
{
    HttpResponse refusal;
    const std::optional<UrlQuery> query = queryOf(request, refusal);
    if (!query)
        return refusal;
    const Form form = formFor(request, ServerForms::passwordReset);
    return formPage(200, Pages::passwordReset(languageOf(request), query->text("token"), {}, form.token), form);
}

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
    const std::optional<std::int64_t> user =
        isToken(token) ? store.takePasswordReset(PasswordHasher::tokenHash(token), wallClockMs()) : std::nullopt;
    if (!user)
        return Replies::page(400, Pages::message(language, "reset_title", pageText(language, "reset_invalid")));
    const std::string hash = PasswordHasher::hash(password);
    if (hash.empty())
        throw SqlUnavailable("no memory for the password hash");
    store.setPasswordHash(*user, hash);
    // Whoever could open the mailed link is the owner: where he opened it from is his.
    store.addKnownDevices(*user, {AttemptRules::addressDevice(ClientAddress::limitKey(request.clientAddress))});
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

namespace
{
bool validInvitation(const Pages::Mail& mail, const std::string& computerId)
{
    return AccountRules::isEmailAddress(mail.from) && AccountRules::isEmailAddress(mail.to) &&
           isPrintableAscii(computerId);
}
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
    if (!validInvitation(mail, computerId))
        return Replies::page(400, Pages::message(language, "send_title", pageText(language, "send_invalid")));
    // Opening the page sends nothing: the player confirms with the form.
    const Form form = formFor(request, ServerForms::invitation);
    return formPage(200, Pages::invitationForm(language, mail, computerId, form.token), form);
}

HttpResponse ScoreServer::invite(const HttpRequest& request, const UrlQuery& fields)
{
    const PageLanguage language = languageOf(request);
    Pages::Mail sent{fields.text("from"), fields.text("to"), {}, {}};
    const std::string computerId = fields.text("computerid");
    if (!validInvitation(sent, computerId))
        return Replies::page(400, Pages::message(language, "send_title", pageText(language, "send_invalid")));
    sent.subject = pageText(language, "invite_subject", sent.from);
    sent.body = pageText(language, "invite_body", sent.from) + publicUrl() + "/dll/";
    if (!store.recordInvitation(AttemptRules::invitation(ClientAddress::limitKey(request.clientAddress), computerId,
                                                         asciiLowerCase(sent.to)),
                                computerId, sent.from, sent.to, sent.subject, sent.body, wallClockMs()))
        return Replies::page(429, Pages::message(language, "send_title", pageText(language, "send_too_many")));
    return Replies::page(200, Pages::invitationSent(language, sent));
}

HttpResponse ScoreServer::accountPage(const HttpRequest& request)
{
    HttpResponse refusal;
    const std::optional<UrlQuery> query = queryOf(request, refusal);
    if (!query)
        return refusal;
    // The game's address carries the password: check it once, then send the browser on to an
    // address without it, so that it stays out of the history, the log and any referrer. A
    // link on another site that logs the browser in is not followed.
    if ((query->value("loginname") || query->value("loginpassword")) && !FormTokens::crossSite(request))
        return logIn(request, query->text("loginname"), query->text("loginpassword"));
    const PageLanguage language = languageOf(request);
    const std::string token = Replies::cookieValue(request, sessionCookie);
    if (isToken(token))
        if (const std::optional<std::int64_t> user = store.sessionUser(PasswordHasher::tokenHash(token), wallClockMs()))
            if (const std::optional<AccountSummary> summary = store.summary(*user, 50, ranking()))
            {
                const Form form = formFor(request, ServerForms::logout);
                return formPage(200, Pages::account(language, *summary, form.token), form);
            }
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

HttpResponse ScoreServer::logout(const HttpRequest& request, const UrlQuery&)
{
    const std::string token = Replies::cookieValue(request, sessionCookie);
    if (isToken(token))
        store.endSession(PasswordHasher::tokenHash(token));
    HttpResponse response = Replies::redirect(303, "/user/default.asp");
    response.headers.add("Set-Cookie",
                         std::string(sessionCookie) + "=; Path=/user/; Max-Age=0" + cookieAttributes(request));
    return response;
}

HttpResponse ScoreServer::logIn(const HttpRequest& request, const std::string& name, const std::string& password)
{
    const LoginCheck check = checkLogin(request, name, password);
    if (check.result != Login::Accepted)
        return Replies::redirect(303, std::string("/user/default.asp?failed=") +
                                          (check.result == Login::Limited ? "limited" : "login"));
    const std::string token = PasswordHasher::newToken();
    store.createSession(PasswordHasher::tokenHash(token), check.account.id, wallClockMs() + sessionLifetimeMs,
                        check.attempts, check.devices);
    HttpResponse response = Replies::redirect(303, "/user/default.asp");
    response.headers.add("Set-Cookie", std::string(sessionCookie) + "=" + token + "; Path=/user/" +
                                           cookieAttributes(request) +
                                           "; Max-Age=" + std::to_string(sessionLifetimeMs / 1000));
    return response;
}
