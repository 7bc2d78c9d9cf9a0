// The replays of registrations: their upload by the game, their verification and watching them.
#include "ScoreServer.h"

#include "Replies.h"
#include "ScoreFormReader.h"
#include "TextChecks.h"
#include "UrlQuery.h"
#include "online/ReplayPasswordHeader.h"

namespace
{
// Uploads per account: a player sends one replay per registration, and registers far less often;
// junk uploads by the thousand stop here.
constexpr std::int64_t uploadsPerHour = 30;
constexpr std::int64_t hourMs = 60LL * 60 * 1000;

std::vector<AttemptRule> uploadAllowance(std::int64_t account)
{
    return {{"replay-upload " + std::to_string(account), uploadsPerHour, hourMs}};
}

// The password of the upload's header, which the game percent-escapes as a form field.
std::optional<std::string> uploadPassword(const HttpRequest& request)
{
    const std::string* escaped = request.headers.find(replayPasswordHeader);
    if (!escaped || escaped->empty())
        return std::nullopt;
    const std::optional<UrlQuery> field = UrlQuery::parse("password=" + *escaped);
    if (!field)
        return std::nullopt;
    return field->text("password");
}
}

void ScoreServer::startVerification(ScoreDatabase& database)
{
    replays = std::make_unique<VerificationQueue>(database, store);
    try
    {
        replays->moveTextReplays();
    }
    catch (const SqlUnavailable&)
    {
        logLine("the replays kept as text cannot be moved now; the next start moves them");
    }
    std::map<std::string, std::string> programs = config.versionVerifiers;
    programs.emplace(serverGameVersion, config.verifier);
    verifier = std::make_unique<ReplayVerifier>(
        *replays, config.knownBuilds,
        ReplayVerifier::Limits{programs, config.verifierCpuSeconds, config.verifierMemoryMb, config.verifiers},
        metrics);
}

// The game's replay of a registration it has just had accepted: the registration's user name,
// computer identifier and score name it, and the account's password in a header proves that the
// registration's own sender sends it. The replay is kept and played again by a verifier; the
// answer changes nothing in the game: 202 taken, 400 a bad upload, 403 the password does not
// match, 404 no registration awaits it (or its score is verified already), 429 too many.
HttpResponse ScoreServer::replayUpload(const HttpRequest& request)
{
    const std::optional<UrlQuery> query = UrlQuery::parse(UrlQuery::ofTarget(request.target));
    if (!query)
        return Replies::text(400, "bad replay upload: the query is not well formed\n");
    const std::optional<std::int32_t> score = parseSigned32(query->text("score"));
    const std::string user = query->text("user");
    const std::string computer = query->text("computer");
    if (!score || user.empty() || computer.empty() || computer.size() > 64 || request.body.empty())
        return Replies::text(400, "bad replay upload: user, computer, score and a replay are needed\n");
    const std::optional<std::string> password = uploadPassword(request);
    if (!password)
        return Replies::text(400, std::string("bad replay upload: the account's password is needed in the header ") +
                                      replayPasswordHeader + "\n");
    // Checked as a login, under the login limits, so that uploads guess no password faster.
    const LoginCheck login = checkLogin(request, user, *password);
    if (login.result == Login::Limited)
    {
        HttpResponse response = Replies::text(429, "too many failed logins for this account; try again later\n");
        response.headers.add(
            "Retry-After", std::to_string(std::max<std::int64_t>(1, (login.pausedUntil - wallClockMs() + 999) / 1000)));
        return response;
    }
    if (login.result != Login::Accepted)
        return Replies::text(403, "the user name or password does not match an account\n");
    store.returnAttempt(login.attempts);
    const AttemptGrant allowed = store.takeAttempt(uploadAllowance(login.account.id), wallClockMs());
    if (!allowed.granted)
    {
        HttpResponse response = Replies::text(429, "too many replay uploads for this account; try again later\n");
        response.headers.add("Retry-After", std::to_string(std::max<std::int64_t>(
                                                1, (allowed.pausedUntil - wallClockMs() + 999) / 1000)));
        return response;
    }
    if (!replays->attach(login.account.id, computer, *score, request.body, wallClockMs()))
        return Replies::text(404, "no registration awaits this replay\n");
    verifier->wake();
    return Replies::text(202, "taken\n");
}

// A verified registration's replay, for the game in the browser to show it.
HttpResponse ScoreServer::replayFile(const HttpRequest& request)
{
    const std::optional<std::uint32_t> id = parseUnsigned32(request.path.substr(std::string("/replays/").size()));
    std::optional<std::string> bytes;
    if (id && *id > 0)
        bytes = replays->verifiedReplay(*id);
    if (!bytes)
        return Replies::message(request, 404, "not_found_title", "not_found_body");
    HttpResponse response = Replies::text(200, std::move(*bytes));
    response.headers = {};
    response.headers.add("Content-Type", "application/octet-stream");
    return response;
}

std::string ScoreServer::verificationMetrics()
{
    try
    {
        const VerificationQueue::Depth depth = replays->depth();
        const double age =
            depth.oldestQueuedAt == 0 ? 0 : static_cast<double>(wallClockMs() - depth.oldestQueuedAt) / 1000;
        return Metrics::queueText(depth.waiting, std::max(0.0, age));
    }
    catch (const SqlUnavailable&)
    {
        return {};
    }
}
