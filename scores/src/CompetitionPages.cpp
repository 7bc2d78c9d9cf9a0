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

using Replies::languageOf;
}

HttpResponse ScoreServer::competition(const HttpRequest& request)
{
    HttpResponse refusal;
    const std::optional<UrlQuery> query = RequestParameters::ofQuery(request, refusal);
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
