// The replays of registrations: their upload by the game, their verification and watching them.
#include "ScoreServer.h"

#include "Replies.h"
#include "ScoreFormReader.h"
#include "UrlQuery.h"
#include "online/HexText.h"

void ScoreServer::startVerification()
{
    verifier = std::make_unique<ReplayVerifier>(
        store, config.knownBuilds,
        ReplayVerifier::Limits{config.verifier, config.verifierCpuSeconds, config.verifierMemoryMb, config.verifiers});
    // Replays that came before the last stop and were not played again yet.
    try
    {
        for (PendingReplay& pending : store.pendingReplays())
            verifier->enqueue(std::move(pending));
    }
    catch (const SqlUnavailable&)
    {
        logLine("the pending replays cannot be read now");
    }
}

// The game's replay of a registration it has just had accepted: the registration's user name,
// computer identifier and score name it. The replay is kept and played again by the verifier; the
// answer (202 taken, 404 no registration awaits it, 400 a bad query) changes nothing in the game.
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
    std::string hex;
    hex.reserve(request.body.size() * 2);
    for (char byte : request.body)
        appendHexByte(hex, static_cast<unsigned char>(byte));
    std::optional<PendingReplay> pending = store.attachReplay(user, computer, *score, hex);
    if (!pending)
        return Replies::text(404, "no registration awaits this replay\n");
    // A full queue leaves the replay pending; the next start plays it.
    verifier->enqueue(std::move(*pending));
    return Replies::text(202, "taken\n");
}

// A verified registration's replay, for the game in the browser to show it.
HttpResponse ScoreServer::replayFile(const HttpRequest& request)
{
    const std::optional<std::uint32_t> id = parseUnsigned32(request.path.substr(std::string("/replays/").size()));
    std::optional<std::string> hex;
    if (id && *id > 0)
        hex = store.verifiedReplay(*id);
    if (!hex)
        return Replies::message(request, 404, "not_found_title", "not_found_body");
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex->size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex->substr(i, 2), nullptr, 16)));
    HttpResponse response = Replies::text(200, std::move(bytes));
    response.headers = {};
    response.headers.add("Content-Type", "application/octet-stream");
    return response;
}
