/*
 * Builds the server's HTTP answers, so that the security and caching headers of each kind are set
 * in one place. Both kinds of HTML page go through pageWith, and validatedJson starts from json.
 * The validated kinds compare the caller's tag with the request's If-None-Match and call the
 * body's builder only when it does not match. No state is kept between calls.
 */
#include "Replies.h"

#include <algorithm>
#include <string_view>

#include "PageTexts.h"
#include "Pages.h"

// Looks at Accept-Language alone. validatedPage names the same header in Vary, so a language
// chosen from anything else would have to be named there too.
PageLanguage Replies::languageOf(const HttpRequest& request)
{
    return chooseLanguage(request.header("Accept-Language"));
}

namespace
{
// The policy forbids whatever it does not name, scripts and images included: styles must stand
// inline in the page and forms may post only to this server. A page that needs more shows it only
// after the policy is widened here.
HttpResponse pageWith(int status, const char* cacheControl, std::string html)
{
    HttpResponse response;
    response.status = status;
    response.headers.add("Content-Security-Policy",
                         "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'; frame-ancestors 'none'");
    response.headers.add("X-Content-Type-Options", "nosniff");
    response.headers.add("Referrer-Policy", "no-referrer");
    response.headers.add("Cache-Control", cacheControl);
    response.headers.add("Content-Type", "text/html; charset=utf-8");
    response.body = std::move(html);
    return response;
}

// Whether an If-None-Match field names the tag (or is "*").
bool namesTag(const std::string& field, const std::string& tag)
{
    std::size_t at = 0;
    while (at < field.size())
    {
        // For the field W/"v7", "v8" the first piece ends at the comma at 6 and the second starts
        // at 7. Without a further comma the piece runs to the end of the field, and at then passes
        // the size, which ends the loop.
        const std::size_t end = std::min(field.find(',', at), field.size());
        std::string_view one = std::string_view(field).substr(at, end - at);
        while (!one.empty() && (one.front() == ' ' || one.front() == '\t'))
            one.remove_prefix(1);
        while (!one.empty() && (one.back() == ' ' || one.back() == '\t'))
            one.remove_suffix(1);
        // If-None-Match is compared weakly: a tag that a proxy marked as weak still names the same
        // content.
        if (one.substr(0, 2) == "W/")
            one.remove_prefix(2);
        if (one == "*" || one == tag)
            return true;
        at = end + 1;
    }
    return false;
}
}

HttpResponse Replies::page(int status, std::string html)
{
    return pageWith(status, "no-store", std::move(html));
}

HttpResponse Replies::validatedPage(const HttpRequest& request, const std::string& tag,
                                    const std::function<std::string()>& html)
{
    // An entity tag is sent in quotes, and namesTag compares it with them. The tag must hold no
    // comma, because namesTag cuts the field there and would never find it whole.
    const std::string quoted = "\"" + tag + "\"";
    // Kept by the browser, asked again each time: a new registration shows at once.
    HttpResponse response = pageWith(200, "no-cache", {});
    if (namesTag(request.header("If-None-Match"), quoted))
        response.status = 304;
    else
        response.body = html();
    response.headers.add("ETag", quoted);
    // One address gives a page in several languages, so a cache must keep them apart by this
    // header.
    response.headers.add("Vary", "Accept-Language");
    return response;
}

HttpResponse Replies::message(const HttpRequest& request, int status, PageTextKey titleKey, PageTextKey textKey)
{
    const PageLanguage language = languageOf(request);
    return page(status, Pages::message(language, titleKey, pageText(language, textKey)));
}

HttpResponse Replies::json(int status, std::string json)
{
    HttpResponse response;
    response.status = status;
    response.headers.add("X-Content-Type-Options", "nosniff");
    response.headers.add("Content-Type", "application/json; charset=utf-8");
    // Reading only: the API answers GET alone, and a simple GET needs no preflight.
    response.headers.add("Access-Control-Allow-Origin", "*");
    // A script from another site can read the ETag only when it is exposed by name.
    response.headers.add("Access-Control-Expose-Headers", "ETag");
    // A few seconds in a shared cache spare the database a busy site's readers.
    response.headers.add("Cache-Control", status == 200 ? "public, max-age=5" : "no-store");
    response.body = std::move(json);
    return response;
}

HttpResponse Replies::validatedJson(const HttpRequest& request, const std::string& tag,
                                    const std::function<std::string()>& json)
{
    const std::string quoted = "\"" + tag + "\"";
    // Qualified because the parameter json hides the function. Asked for as a 200, so a 304
    // carries the same short cache lifetime.
    HttpResponse response = Replies::json(200, {});
    if (namesTag(request.header("If-None-Match"), quoted))
        response.status = 304;
    else
        response.body = json();
    response.headers.add("ETag", quoted);
    return response;
}

HttpResponse Replies::text(int status, std::string text)
{
    HttpResponse response;
    response.status = status;
    response.headers.add("X-Content-Type-Options", "nosniff");
    response.headers.add("Content-Type", "text/plain; charset=utf-8");
    response.body = std::move(text);
    return response;
}

// The location is sent as given. With no-referrer the browser follows it without telling the
// target which page led there.
HttpResponse Replies::redirect(int status, const std::string& location)
{
    HttpResponse response;
    response.status = status;
    response.headers.add("Location", location);
    response.headers.add("Cache-Control", "no-store");
    response.headers.add("Referrer-Policy", "no-referrer");
    return response;
}

std::string Replies::cookieValue(const HttpRequest& request, const std::string& name)
{
    const std::string header = request.header("Cookie");
    std::size_t at = 0;
    while (at < header.size())
    {
        std::size_t end = header.find(';', at);
        if (end == std::string::npos)
            end = header.size();
        std::string part = header.substr(at, end - at);
        const std::size_t start = part.find_first_not_of(' ');
        part = start == std::string::npos ? std::string() : part.substr(start);
        // The '=' is part of the comparison, so the name "id" finds "id=7" and returns "7" but
        // passes over "id2=7". The first match wins, and a missing cookie looks the same as an
        // empty one.
        if (part.rfind(name + "=", 0) == 0)
            return part.substr(name.size() + 1);
        at = end + 1;
    }
    return {};
}
