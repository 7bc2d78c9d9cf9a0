/*
 * Sets up the competition's web server and carries a request from socket to answer. The HTTP layer
 * hands a request to the router; the handlers that addRoutes wraps run inside guarded, which turns
 * a lost database into a 503. Posted forms take one more step: addFormRoute parses the body and
 * checks the token that formFor issued to that browser before the handler sees the fields. bind()
 * comes before run(), which blocks until stop(); a second small server can answer /metrics and
 * /healthz on its own port.
 */
#include "ScoreServer.h"

#include <algorithm>
#include <ctime>
#include <thread>

#include "Pages.h"
#include "PasswordHasher.h"
#include "Replies.h"
#include "RequestParameters.h"
#include "ScoreFormReader.h"
#include "UrlQuery.h"
#include "WebRoot.h"
#include "online/HexText.h"
#include "online/GamePages.h"

namespace
{
using Replies::languageOf;

// A text as the log shows it: bytes outside printable ASCII, the space among them, escaped again
// as %XX, so that no request can forge a log line or a field of one.
std::string logged(const std::string& text)
{
    std::string shown;
    // Only the first 200 bytes are read, and as each may become three characters the result is at
    // most 600 long. The percent sign is escaped too, so that a literal "%20" (shown as "%2520")
    // can be told from a space.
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

// Members are built in the order the class declares them, whatever the order written here: config
// comes first because store and http read it, and store comes before tokens, whose key it fetches.
// The lambdas use routes and metrics, both declared before http; the routes are filled in the
// body, before run() can serve.
ScoreServer::ScoreServer(ServerConfig serverConfig, ScoreDatabase& database, std::ostream& logStream)
    : config(std::move(serverConfig)), store(database, config.rounds), log(logStream),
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
            // Drops the headers Replies::text gave, so that the Content-Type added next, that of
            // the Prometheus text format, stands alone.
            response.headers = {};
            response.headers.add("Content-Type", "text/plain; version=0.0.4; charset=utf-8");
            return response;
        });
        metricsRoutes.add("GET", "/healthz", [this](const HttpRequest& request) { return health(request); });
        // The nullptr stands where the main server has its per-request callback, so these requests
        // are neither counted nor logged.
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
    // The metrics server needs its own thread because http.run() blocks this one. When that
    // returns, after stop() or a failed start, the thread is joined; destroying it while joinable
    // would end the process.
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
    // The fallback takes the port from http, not from the configuration, and names the plain http
    // scheme; a server reached through a proxy or HTTPS needs its public address configured.
    if (!config.publicUrl.empty())
        return config.publicUrl;
    return "http://" + config.listenHost + ":" + std::to_string(http.port());
}

HttpResponse ScoreServer::guarded(const HttpRequest& request, const std::function<HttpResponse()>& route,
                                  bool plainText)
{
    // Only SqlUnavailable becomes an answer; any other exception passes on to the caller.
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
    // Binds a member handler to guarded. plainText picks the shape of the 503: plain words for the
    // game's own posts and the read API, a message page for the rest.
    const auto route = [this](HttpResponse (ScoreServer::*handler)(const HttpRequest&), bool plainText = false) {
        return [this, handler, plainText](const HttpRequest& request) {
            return guarded(
                request, [&] { return (this->*handler)(request); }, plainText);
        };
    };
    routes.add("POST", scoreFormPath, route(&ScoreServer::registration, true));
    routes.add("GET", redirectPagePath, route(&ScoreServer::redirect));
    routes.add("GET", "/",
               [](const HttpRequest& request) { return Replies::page(200, Pages::home(languageOf(request))); });
    routes.add("GET", "/competition", route(&ScoreServer::competition));
    routes.add("GET", "/api/competition", route(&ScoreServer::apiCompetition, true));
    routes.addPrefix("GET", "/api/players/", route(&ScoreServer::apiPlayer, true));
    // Needs no guarded: store.writes() itself turns SqlUnavailable into false.
    routes.add("GET", "/healthz", [this](const HttpRequest& request) { return health(request); });
    routes.add("GET", "/newuser", route(&ScoreServer::signUpForm));
    addFormRoute(ServerForms::signUp, &ScoreServer::signUp);
    routes.add("GET", passwordPagePath, route(&ScoreServer::passwordReminder));
    addFormRoute(ServerForms::passwordMail, &ScoreServer::passwordMail);
    routes.add("GET", "/resetpass", route(&ScoreServer::passwordResetForm));
    addFormRoute(ServerForms::passwordReset, &ScoreServer::passwordReset);
    routes.add("GET", versionPagePath, route(&ScoreServer::versionPage));
    routes.add("GET", downloadPagePath, [this](const HttpRequest& request) {
        return Replies::page(200, Pages::download(languageOf(request), config.makerSite));
    });
    routes.add("GET", sendGamePagePath, route(&ScoreServer::sendGame));
    addFormRoute(ServerForms::invitation, &ScoreServer::invite);
    routes.add("GET", accountPagePath, route(&ScoreServer::accountPage));
    addFormRoute(ServerForms::login, &ScoreServer::login);
    addFormRoute(ServerForms::logout, &ScoreServer::logout);
    routes.add("GET", "/user/data", route(&ScoreServer::playerData));
    routes.add("GET", "/user/erase", route(&ScoreServer::eraseForm));
    addFormRoute(ServerForms::erase, &ScoreServer::eraseAccount);
    routes.add("POST", replayUploadPath, route(&ScoreServer::replayUpload, true));
    routes.addPrefix("GET", "/replays/", route(&ScoreServer::replayFile));
    // The final slash matters: a page's relative links resolve inside /play/ only when the address
    // ends with it.
    routes.add("GET", "/play", [](const HttpRequest&) { return Replies::redirect(302, "/play/"); });
    routes.addPrefix("GET", "/play/", [this](const HttpRequest& request) {
        // Cuts the six characters of the prefix: "/play/index.html" becomes "index.html", and
        // "/play/" alone an empty name.
        HttpResponse response = WebRoot(config.webRoot).respond(request, std::string_view(request.path).substr(6));
        // The game's page runs its own scripts and WebAssembly: its policy limits where it may be
        // framed and what it may embed, not what it runs.
        response.headers.add("Content-Security-Policy",
                             "frame-ancestors 'none'; object-src 'none'; base-uri 'self'; form-action 'self'");
        return response;
    });
    routes.setNotFound(
        [](const HttpRequest& request) { return Replies::message(request, 404, "not_found_title", "not_found_body"); });
}

std::string ScoreServer::cookieAttributes(const HttpRequest& request) const
{
    // Secure is added only for HTTPS requests, since browsers generally refuse such a cookie from
    // a plain HTTP answer.
    return std::string("; HttpOnly; SameSite=Lax") + (request.overHttps ? "; Secure" : "");
}

ScoreServer::Form ScoreServer::formFor(const HttpRequest& request, const FormDescription& description)
{
    Form form;
    std::string browser = Replies::cookieValue(request, FormTokens::cookieName);
    // A browser keeps a cookie that looks like a token, so that forms open in several tabs share
    // it. Otherwise it gets a new one, which formPage must send: the form's token is issued for
    // that value, and formAccepted compares against the cookie that comes back.
    if (!PasswordHasher::isToken(browser))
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
    // form is captured by reference, so the description must live as long as the routes; a
    // temporary would dangle.
    routes.add("POST", form.action, [this, &form, handler](const HttpRequest& request) {
        return guarded(
            request,
            [&] {
                HttpResponse refusal;
                const std::optional<UrlQuery> fields = RequestParameters::ofBody(request, refusal);
                if (!fields)
                    return refusal;
                if (!formAccepted(request, *fields, form))
                    return Replies::message(request, 403, "form_refused_title", "form_refused");
                return (this->*handler)(request, *fields);
            },
            false);
    });
}
