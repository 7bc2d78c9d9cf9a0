// The competition's pages: the ranking in pages, the game's redirect buttons and the version page.
#include "ScoreServer.h"

#include "Pages.h"
#include "Replies.h"
#include "RequestParameters.h"
#include "ScoreFormReader.h"
#include "UrlQuery.h"
#include "online/GameNumber.h"

namespace
{
// Pages beyond this would be read by an offset too long to be cheap; no competition has so many.
constexpr std::uint32_t maximumPage = 100000;
// The places of a round whose winners are final only once no score that could still take one of
// them waits for its verdict.
constexpr std::int64_t winningPlaces = 3;
// The rounds before the current one that a page links to.
constexpr std::int64_t pastRoundLinks = 12;

using Replies::languageOf;
}

std::optional<ScoreServer::RankingRequest> ScoreServer::rankingRequest(const UrlQuery& query, int& refusal)
{
    RankingRequest asked;
    if (query.value("page"))
    {
        const std::optional<std::uint32_t> page = parseUnsigned32(query.text("page"));
        if (!page || *page < 1 || *page > maximumPage)
        {
            refusal = 400;
            return std::nullopt;
        }
        asked.page = *page;
    }
    // Which ranking: a round by its key, "all" for all time, by default the current round (or
    // all time when there is none).
    const std::int64_t now = wallClockMs();
    Pages::RoundView& rounds = asked.rounds;
    rounds.now = now;
    rounds.current = store.roundAt(now);
    const std::string round = query.text("round");
    if (!round.empty() && round != "all")
    {
        rounds.round = rounds.current && rounds.current->key == round ? rounds.current : store.storedRound(round);
        if (!rounds.round)
        {
            refusal = 404;
            return std::nullopt;
        }
        rounds.address = round;
    }
    else if (round.empty() && rounds.current)
        rounds.round = rounds.current;
    else
        rounds.address = round;
    if (rounds.round)
    {
        rounds.running = rounds.round->start <= now && now < rounds.round->end;
        rounds.provisional =
            !rounds.running && config.rankVerifiedOnly && store.roundUndecided(rounds.round->key, winningPlaces);
    }
    if (config.rounds.any() || rounds.round)
        rounds.past = store.roundsBefore(rounds.current ? rounds.current->start : now + 1, pastRoundLinks);
    // The page changes with the ranking, with the round shown by default, and, while its round
    // runs, with the minutes it has left.
    asked.tag = std::to_string(store.rankingVersion()) + "-" + (config.rankVerifiedOnly ? "verified" : "best") + "-" +
                std::to_string(asked.page) + "-" + (rounds.round ? rounds.round->key : "all") + "-" +
                (rounds.current ? rounds.current->key : "") + "-" +
                (rounds.running ? std::to_string((rounds.round->end - now + 59999) / 60000) : "") +
                (rounds.provisional ? "-provisional" : "");
    return asked;
}

std::vector<RankedPlayer> ScoreServer::rankingPlayers(const RankingRequest& asked, bool& hasNext)
{
    // One more than a page shows tells whether a next page exists.
    std::vector<RankedPlayer> players =
        store.ranking(ranking(), (asked.page - 1) * Pages::playersPerPage, Pages::playersPerPage + 1,
                      asked.rounds.round ? asked.rounds.round->key : std::string());
    hasNext = players.size() > static_cast<std::size_t>(Pages::playersPerPage);
    if (hasNext)
        players.pop_back();
    return players;
}

HttpResponse ScoreServer::competition(const HttpRequest& request)
{
    HttpResponse refusal;
    const std::optional<UrlQuery> query = RequestParameters::ofQuery(request, refusal);
    if (!query)
        return refusal;
    int status = 0;
    const std::optional<RankingRequest> asked = rankingRequest(*query, status);
    if (!asked)
        return status == 400 ? Replies::message(request, 400, "bad_request_title", "bad_request_body")
                             : Replies::message(request, 404, "not_found_title", "not_found_body");
    const PageLanguage language = languageOf(request);
    bool beyondTheLast = false;
    HttpResponse response =
        Replies::validatedPage(request, "ranking-" + asked->tag + "-" + languageCode(language), [&] {
            bool hasNext = false;
            const std::vector<RankedPlayer> players = rankingPlayers(*asked, hasNext);
            beyondTheLast = asked->page > 1 && players.empty();
            return Pages::competition(language, players, asked->page, hasNext, asked->rounds);
        });
    if (beyondTheLast)
        return Replies::message(request, 404, "not_found_title", "not_found_body");
    return response;
}
HttpResponse ScoreServer::redirect(const HttpRequest& request)
{
    HttpResponse refusal;
    const std::optional<UrlQuery> query = RequestParameters::ofQuery(request, refusal);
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
HttpResponse ScoreServer::versionPage(const HttpRequest& request)
{
    HttpResponse refusal;
    const std::optional<UrlQuery> query = RequestParameters::ofQuery(request, refusal);
    if (!query)
        return refusal;
    // The game names the announced version in the parameter "gameid".
    const std::optional<std::int32_t> version = parseSigned32(query->text("gameid"));
    if (!version || *version < 1)
        return Replies::message(request, 400, "bad_request_title", "bad_request_body");
    return Replies::page(200, Pages::version(languageOf(request), *version));
}
