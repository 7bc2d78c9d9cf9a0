#include "Replies.h"

#include "PageTexts.h"
#include "Pages.h"

PageLanguage Replies::languageOf(const HttpRequest& request)
{
    return chooseLanguage(request.header("Accept-Language"));
}

HttpResponse Replies::page(int status, std::string html)
{
    HttpResponse response;
    response.status = status;
    response.headers.add("Content-Security-Policy",
                         "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'; frame-ancestors 'none'");
    response.headers.add("X-Content-Type-Options", "nosniff");
    response.headers.add("Referrer-Policy", "no-referrer");
    response.headers.add("Cache-Control", "no-store");
    response.headers.add("Content-Type", "text/html; charset=utf-8");
    response.body = std::move(html);
    return response;
}

HttpResponse Replies::message(const HttpRequest& request, int status, const char* titleKey, const char* textKey)
{
    const PageLanguage language = languageOf(request);
    return page(status, Pages::message(language, titleKey, pageText(language, textKey)));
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
        if (part.rfind(name + "=", 0) == 0)
            return part.substr(name.size() + 1);
        at = end + 1;
    }
    return {};
}
