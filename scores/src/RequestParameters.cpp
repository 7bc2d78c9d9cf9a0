/*
 * Reads a request's query or body as URL parameters through one helper, which answers malformed
 * text with a 400 page.
 */
#include "RequestParameters.h"

#include "Replies.h"

namespace
{
// refusal is written only on failure, so the caller must look at the result before sending it.
std::optional<UrlQuery> parsed(const HttpRequest& request, std::string_view text, HttpResponse& refusal)
{
    std::optional<UrlQuery> parameters = UrlQuery::parse(text);
    if (!parameters)
        refusal = Replies::message(request, 400, "bad_request_title", "bad_request_body");
    return parameters;
}
}

std::optional<UrlQuery> RequestParameters::ofQuery(const HttpRequest& request, HttpResponse& refusal)
{
    return parsed(request, UrlQuery::ofTarget(request.target), refusal);
}

std::optional<UrlQuery> RequestParameters::ofBody(const HttpRequest& request, HttpResponse& refusal)
{
    return parsed(request, request.body, refusal);
}
