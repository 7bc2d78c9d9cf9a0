/*
 * Picks the handler of a request from the list of entries, which is searched twice: for exact
 * paths, then for prefixes. Within each search the entry added first wins. The list is not locked,
 * so routes must be added before requests are answered.
 */
#include "Router.h"

void Router::add(std::string method, std::string path, Route route)
{
    entries.push_back({std::move(method), std::move(path), false, std::move(route)});
}

// The prefix is compared as plain text, without regard to path segments: "/a" also takes "/ab",
// while "/a/" does not.
void Router::addPrefix(std::string method, std::string prefix, Route route)
{
    entries.push_back({std::move(method), std::move(prefix), true, std::move(route)});
}

HttpResponse Router::answer(const HttpRequest& request) const
{
    const std::string method = request.method == "HEAD" ? "GET" : request.method;
    std::string allowed;
    for (bool prefixes : {false, true})
        for (const Entry& entry : entries)
        {
            if (entry.prefix != prefixes)
                continue;
            const bool matches = prefixes ? request.path.rfind(entry.path, 0) == 0 : request.path == entry.path;
            if (!matches)
                continue;
            if (entry.method == method)
                return entry.route(request);
            // A path that matches with another method does not end the search: a later entry, or a
            // prefix, may still take the method. The methods gathered here matter only when none
            // does.
            allowed += (allowed.empty() ? "" : ", ") + entry.method;
        }
    if (!allowed.empty())
    {
        HttpResponse response;
        response.status = 405;
        response.headers.add("Allow", allowed);
        response.headers.add("Content-Type", "text/plain; charset=utf-8");
        response.body = "request refused\n";
        return response;
    }
    if (notFound)
        return notFound(request);
    HttpResponse response;
    response.status = 404;
    return response;
}

// Searches in the same order as answer but without regard to the method. It returns the registered
// path rather than the requested one, so the number of labels stays bounded by the routes.
std::string Router::routeOf(const std::string& path) const
{
    for (bool prefixes : {false, true})
        for (const Entry& entry : entries)
            if (entry.prefix == prefixes && (prefixes ? path.rfind(entry.path, 0) == 0 : path == entry.path))
                return entry.path;
    return "other";
}
