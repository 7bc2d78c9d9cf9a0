#pragma once

#include <optional>

#include "HttpMessage.h"
#include "UrlQuery.h"

// The parameters of a request to a page, or (when they are not well formed) a 400 page in
// refusal, in the browser's language.
namespace RequestParameters
{
std::optional<UrlQuery> ofQuery(const HttpRequest& request, HttpResponse& refusal);
// A posted form's fields.
std::optional<UrlQuery> ofBody(const HttpRequest& request, HttpResponse& refusal);
}
