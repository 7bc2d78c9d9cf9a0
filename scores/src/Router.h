#pragma once

#include <functional>
#include <string>
#include <vector>

#include "HttpMessage.h"

// Which handler answers a request: exact paths first, then path prefixes (e.g. a folder of
// static files), then the not-found handler. HEAD is answered as GET (the body is dropped on
// the way out); a known path asked with another method gets 405.
class Router
{
public:
    using Route = std::function<HttpResponse(const HttpRequest&)>;

    void add(std::string method, std::string path, Route route);
    void addPrefix(std::string method, std::string prefix, Route route);
    void setNotFound(Route route) { notFound = std::move(route); }

    HttpResponse answer(const HttpRequest& request) const;
    // The route's path (or prefix) that answers the path, or "other": a label of few values.
    std::string routeOf(const std::string& path) const;

private:
    struct Entry
    {
        std::string method;
        std::string path;
        bool prefix;
        Route route;
    };
    std::vector<Entry> entries;
    Route notFound;
};
