// The read API: the competition's rankings and a player's place as JSON, for the operator's own
// site. It reads the same store queries as the competition's pages.
#include "ScoreServer.h"

#include <nlohmann/json.hpp>

#include "Replies.h"
#include "RequestParameters.h"

namespace
{
const std::string playerPrefix = "/api/players/";

// "2026-12-21T00:00:00Z"
std::string isoTime(std::int64_t ms)
{
    // The division drops the milliseconds: 1797811200999 still gives "2026-12-21T00:00:00Z".
    const auto seconds = static_cast<std::time_t>(ms / 1000);
    std::tm parts{};
    // gmtime_r gives UTC, which the Z claims, and fills the caller's struct instead of a shared
    // one.
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// A registration of 0 means there is no replay to show and becomes JSON null; 7 becomes
// "/replays/7".
nlohmann::json replayOf(std::int64_t registration)
{
    return registration > 0 ? nlohmann::json("/replays/" + std::to_string(registration)) : nlohmann::json(nullptr);
}

// An empty round stands for the all-time ranking: page 2 of it is
// "/api/competition?round=all&page=2".
std::string apiAddress(std::int64_t page, const std::string& round)
{
    return "/api/competition?round=" + (round.empty() ? std::string("all") : round) + "&page=" + std::to_string(page);
}

HttpResponse failure(int status, const std::string& message)
{
    return Replies::json(status, nlohmann::json{{"error", message}}.dump());
}
}

// Answers one page of a ranking. Refusals are settled first, as JSON errors; the body is then
// built in the callback given to validatedJson.
HttpResponse ScoreServer::apiCompetition(const HttpRequest& request)
{
    HttpResponse refusal;
    const std::optional<UrlQuery> query = RequestParameters::ofQuery(request, refusal);
    // Only the status of the refusal is kept, so that the client gets a JSON error like the
    // others.
    if (!query)
        return failure(refusal.status, "bad query");
    int status = 0;
    const std::optional<RankingRequest> asked = rankingRequest(*query, status);
    if (!asked)
        return failure(status, status == 400 ? "page takes a number from 1" : "no such round");
    // Set inside the callback and read after validatedJson returns, since the callback can only
    // return a body, not a status.
    bool beyondTheLast = false;
    HttpResponse response = Replies::validatedJson(request, "api-" + asked->tag, [&] {
        bool hasNext = false;
        const std::vector<RankedPlayer> players = rankingPlayers(*asked, hasNext);
        // An empty first page is a ranking without players and is answered normally; an empty page
        // 2 or later does not exist.
        beyondTheLast = asked->page > 1 && players.empty();
        const Pages::RoundView& rounds = asked->rounds;
        // The key stays empty for the all-time ranking, and apiAddress turns that into "all".
        const std::string key = rounds.round ? rounds.round->key : std::string();
        nlohmann::json body;
        body["ranking"] = config.rankVerifiedOnly ? "verified-only" : "all";
        body["round"] = nullptr;
        if (rounds.round)
            body["round"] = {{"key", key},
                             {"start", isoTime(rounds.round->start)},
                             {"end", isoTime(rounds.round->end)},
                             {"running", rounds.running},
                             {"provisional", rounds.provisional}};
        body["page"] = asked->page;
        // Page 1 has null here, page 3 a link to page 2 of the same round.
        body["previous"] = asked->page > 1 ? nlohmann::json(apiAddress(asked->page - 1, key)) : nullptr;
        body["next"] = hasNext ? nlohmann::json(apiAddress(asked->page + 1, key)) : nullptr;
        // Set explicitly, so that a ranking without players gives [] and not null.
        body["players"] = nlohmann::json::array();
        for (const RankedPlayer& player : players)
            body["players"].push_back({{"rank", player.rank},
                                       {"name", player.displayName},
                                       {"score", player.bestScore},
                                       {"verified", player.verifiedRegistration > 0},
                                       {"replay", replayOf(player.verifiedRegistration)}});
        // The current round, if there is one, comes before the past ones; with neither the list is
        // [].
        nlohmann::json others = nlohmann::json::array();
        if (rounds.current)
            others.push_back({{"key", rounds.current->key},
                              {"start", isoTime(rounds.current->start)},
                              {"end", isoTime(rounds.current->end)}});
        for (const Round& round : rounds.past)
            others.push_back({{"key", round.key}, {"start", isoTime(round.start)}, {"end", isoTime(round.end)}});
        body["rounds"] = others;
        // Names are the players' own text: replaced where not UTF-8 rather than refused.
        return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    });
    // The body built for such a page is dropped in favour of the 404.
    if (beyondTheLast)
        return failure(404, "no such page");
    return response;
}

// Answers one player's place in the all-time ranking, looked up by display name. The path must
// start with playerPrefix, which the caller has to ensure: substr throws on a shorter path.
HttpResponse ScoreServer::apiPlayer(const HttpRequest& request)
{
    const std::string name = request.path.substr(playerPrefix.size());
    const std::optional<std::int64_t> user = store.findDisplayName(name);
    if (!user)
        return failure(404, "no such player");
    // The tag joins all that selects the answer: ranking version 57 and user 12 give
    // "api-player-57-12-verified" when only verified scores rank. A new ranking version or a
    // changed setting therefore gives a new tag.
    return Replies::validatedJson(request,
                                  "api-player-" + std::to_string(store.rankingVersion()) + "-" + std::to_string(*user) +
                                      "-" + (config.rankVerifiedOnly ? "verified" : "best"),
                                  [&] {
                                      const std::optional<AccountSummary> summary = store.summary(*user, 0, ranking());
                                      nlohmann::json body;
                                      body["name"] = summary->account.displayName;
                                      body["ranking"] = config.rankVerifiedOnly ? "verified-only" : "all";
                                      // Rank 0 means the player has no place; both rank and page
                                      // are then null.
                                      body["rank"] = summary->rank > 0 ? nlohmann::json(summary->rank) : nullptr;
                                      body["players"] = summary->rankedPlayers;
                                      body["score"] = summary->bestScore;
                                      body["verified"] = summary->verifiedRegistration > 0;
                                      body["replay"] = replayOf(summary->verifiedRegistration);
                                      // Links to the ranking page that holds this rank; the empty
                                      // round makes it the all-time ranking.
                                      body["page"] =
                                          summary->rank > 0
                                              ? nlohmann::json(apiAddress(Pages::pageOfPlace(summary->rank), ""))
                                              : nullptr;
                                      // With its default handler dump would throw on a name that
                                      // is not valid UTF-8; here the bad bytes are replaced. The
                                      // -1 keeps the JSON on one line.
                                      return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
                                  });
}
