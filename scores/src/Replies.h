#pragma once

#include <functional>
#include <string>

#include "HttpMessage.h"
#include "PageLanguage.h"
#include "PageTexts.h"

// The kinds of answer the server gives, each with the headers it always carries.
namespace Replies
{
PageLanguage languageOf(const HttpRequest& request);
// An HTML page that loads nothing from elsewhere and may not be framed.
HttpResponse page(int status, std::string html);
// A page that stays the same as long as its tag does (the tag names what it shows, e.g. the
// ranking's version, the page and the language): served with the tag as its validator, and
// answered 304 without building it when the browser names that tag already.
HttpResponse validatedPage(const HttpRequest& request, const std::string& tag,
                           const std::function<std::string()>& html);
// A page with one message from the page texts, in the browser's language.
HttpResponse message(const HttpRequest& request, int status, PageTextKey titleKey, PageTextKey textKey);
HttpResponse text(int status, std::string text);
// An answer of the read API: JSON that any site's scripts may read (never post), kept by caches
// for a few seconds.
HttpResponse json(int status, std::string json);
// Likewise, validated by its tag as validatedPage is.
HttpResponse validatedJson(const HttpRequest& request, const std::string& tag,
                           const std::function<std::string()>& json);
// 302 or 303 to location.
HttpResponse redirect(int status, const std::string& location);
// The value of one cookie of the request, or empty.
std::string cookieValue(const HttpRequest& request, const std::string& name);
}
