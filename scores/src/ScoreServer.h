#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <ostream>

#include "FormTokens.h"
#include "HttpServer.h"
#include "Metrics.h"
#include "Pages.h"
#include "ReplayVerifier.h"
#include "VerificationQueue.h"
#include "Router.h"
#include "UrlQuery.h"
#include "ScoreStore.h"
#include "ServerConfig.h"
#include "ServerForms.h"

// The competition's side of HTTP: the game's registration form and every page the game opens.
// ScoreServer.cpp holds the routes, forms and logging; each feature's handlers live in a file of
// its own (AccountPages, PasswordResets, Registrations, Invitations, CompetitionPages,
// ReplayUploads).
// The log names time, method, path and status of each request (and the cause of a 503), never
// a client address, a query, a body or a password.
class ScoreServer
{
public:
    ScoreServer(ServerConfig config, ScoreDatabase& database, std::ostream& log);
    ~ScoreServer();

    // Binds the listening sockets; false when an address cannot be used.
    bool bind();
    std::uint16_t port() const { return http.port(); }
    // The port of /metrics and /healthz, when they are served apart.
    std::uint16_t metricsPort() const { return metricsHttp ? metricsHttp->port() : 0; }
    // Serves until stop() is called from another thread (or a signal handler's helper).
    void run();
    // Ends run(), also when it is called just before run() begins to serve or instead of it.
    void stop();

    // The routes, for a part of the server that serves more (e.g. static files).
    Router& router() { return routes; }

private:
    void addRoutes();
    HttpResponse registration(const HttpRequest& request);
    HttpResponse redirect(const HttpRequest& request);
    HttpResponse competition(const HttpRequest& request);
    // The ranking a competition page or the read API asks for by its round and page, and its
    // validator's tag without the language: both read it through the same store queries.
    struct RankingRequest
    {
        Pages::RoundView rounds;
        std::int64_t page = 1;
        std::string tag;
    };
    // Nothing, with the answer's status (400 or 404), for a page or round that is none.
    std::optional<RankingRequest> rankingRequest(const UrlQuery& query, int& refusal);
    // The request's page of players; hasNext tells whether another page follows.
    std::vector<RankedPlayer> rankingPlayers(const RankingRequest& asked, bool& hasNext);
    // The read API (ReadApi.cpp): the ranking's pages and one player's place, as JSON.
    HttpResponse apiCompetition(const HttpRequest& request);
    HttpResponse apiPlayer(const HttpRequest& request);
    HttpResponse signUpForm(const HttpRequest& request);
    HttpResponse signUp(const HttpRequest& request, const UrlQuery& fields);
    HttpResponse passwordReminder(const HttpRequest& request);
    HttpResponse passwordResetForm(const HttpRequest& request);
    HttpResponse passwordReset(const HttpRequest& request, const UrlQuery& fields);
    HttpResponse versionPage(const HttpRequest& request);
    HttpResponse sendGame(const HttpRequest& request);
    HttpResponse accountPage(const HttpRequest& request);
    HttpResponse passwordMail(const HttpRequest& request, const UrlQuery& fields);
    HttpResponse invite(const HttpRequest& request, const UrlQuery& fields);
    HttpResponse login(const HttpRequest& request, const UrlQuery& fields);
    HttpResponse logout(const HttpRequest& request, const UrlQuery& fields);
    // A player's data (AccountPages.cpp): its download and the account's erasure, for the
    // session's player.
    std::optional<std::int64_t> sessionPlayer(const HttpRequest& request);
    HttpResponse playerData(const HttpRequest& request);
    HttpResponse eraseForm(const HttpRequest& request);
    HttpResponse eraseAccount(const HttpRequest& request, const UrlQuery& fields);
    // The account check shared by the account page's address and the login form.
    HttpResponse logIn(const HttpRequest& request, const std::string& name, const std::string& password);
    HttpResponse health(const HttpRequest& request);
    // Replays (ReplayUploads.cpp): the verifier's workers, the game's upload, watching one.
    void startVerification(ScoreDatabase& database);
    // The queue's part of /metrics, read from the database; empty while it does not answer.
    std::string verificationMetrics();
    HttpResponse replayUpload(const HttpRequest& request);
    HttpResponse replayFile(const HttpRequest& request);

    // Whether name and password belong to an account. Every attempt takes its place under the
    // login limits before the password is checked (so that concurrent guesses count exactly); an
    // accepted one is given back by the caller's write (attempts), which also makes the devices
    // it came from known (devices). A device the owner has logged in from meets only its own
    // limit; any other meets the account's ceiling too; a name without an account only the
    // address's limit. computerId is empty for a browser.
    enum class Login
    {
        Accepted,
        UnknownAccount,
        WrongPassword,
        Limited
    };
    struct LoginCheck
    {
        Login result = Login::UnknownAccount;
        Account account;
        std::vector<AttemptRule> attempts;
        std::vector<std::string> devices;
        std::int64_t pausedUntil = 0;
    };
    LoginCheck checkLogin(const HttpRequest& request, const std::string& name, const std::string& password,
                          const std::string& computerId = {});
    Ranking ranking() const { return config.rankVerifiedOnly ? Ranking::verified : Ranking::best; }

    // A form's token for this browser, and the cookie that names the browser when it had none.
    struct Form
    {
        std::string token;
        std::string setCookie;
    };
    Form formFor(const HttpRequest& request, const FormDescription& form);
    HttpResponse formPage(int status, std::string html, const Form& form);
    // Whether a posted form carries a valid token of its name and came from this site.
    bool formAccepted(const HttpRequest& request, const UrlQuery& fields, const FormDescription& form);
    // The route that takes a form: the one place where its body is parsed and its token checked;
    // the handler sees only the fields of a form that passed, anything else gets a refusal page.
    using FormHandler = HttpResponse (ScoreServer::*)(const HttpRequest&, const UrlQuery& fields);
    void addFormRoute(const FormDescription& form, FormHandler handler);
    std::string cookieAttributes(const HttpRequest& request) const;
    std::string publicUrl() const;
    // Runs a route; a database failure becomes "service unavailable", so that nothing unstored
    // is acknowledged, and its cause is logged.
    HttpResponse guarded(const HttpRequest& request, const std::function<HttpResponse()>& route, bool plainText);
    void logLine(const std::string& line);

    ServerConfig config;
    ScoreStore store;
    std::ostream& log;
    std::mutex logLock;
    FormTokens tokens;
    Metrics metrics;
    Router routes;
    HttpServer http;
    Router metricsRoutes;
    std::unique_ptr<HttpServer> metricsHttp;
    std::unique_ptr<VerificationQueue> replays;
    // Declared last: its workers stop before what they use goes.
    std::unique_ptr<ReplayVerifier> verifier;
};
