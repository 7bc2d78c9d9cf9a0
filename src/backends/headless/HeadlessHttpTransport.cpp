/*
 * Answers each exchange with a missing library, without looking at the request, and leaves
 * canonical addresses to the shared routine.
 */
#include "backends/headless/HeadlessHttpTransport.h"

#include "online/UrlCanonicalizer.h"

bool HeadlessHttpTransport::load(HttpLibraryMissing& missing)
{
    missing = {libraryName, {}};
    return false;
}

HttpReply HeadlessHttpTransport::exchange(const HttpRequest&)
{
    HttpReply reply;
    reply.failure = HttpFailure::libraryMissing;
    // Called only to fill in the library's name; its result is always false.
    load(reply.missing);
    return reply;
}

bool HeadlessHttpTransport::canonicalizeUrl(const std::string& address, std::size_t capacity, std::string& canonical)
{
    return canonicalizeWebAddress(address, capacity, canonical);
}
