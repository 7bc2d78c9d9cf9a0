/*
 * Carries out a request as one blocking fetch by the page and sorts its outcome into a reply with
 * a status and body, or a failure with an empty body.
 */
#include "backends/web/WebHttpTransport.h"

#include "backends/web/WebPage.h"
#include "online/UrlCanonicalizer.h"

HttpReply WebHttpTransport::exchange(const HttpRequest& request)
{
    std::string headers;
    // Each header line gets its own line end, the last one included.
    for (const std::string& header : request.headers)
        headers += header + "\r\n";
    HttpReply reply;
    const webPage::FetchOutcome outcome = webPage::fetchFromOrigin(request.method, request.path, headers, request.body,
                                                                   request.timeouts.exchangeMilliseconds, reply.body);
    switch (outcome.failure)
    {
    case webPage::FetchFailure::none:
        reply.status = outcome.status;
        // A longer reply is cut to the limit and still counts as a success.
        if (reply.body.size() > request.replyLimit)
            reply.body.resize(request.replyLimit);
        break;
    case webPage::FetchFailure::timedOut:
        reply.failure = HttpFailure::timedOut;
        // The fetch fills the body whatever the outcome, so a failed exchange has to empty it.
        reply.body.clear();
        break;
    case webPage::FetchFailure::noReply:
        reply.failure = HttpFailure::cannotConnect;
        reply.body.clear();
        break;
    }
    return reply;
}

bool WebHttpTransport::canonicalizeUrl(const std::string& address, std::size_t capacity, std::string& canonical)
{
    return canonicalizeWebAddress(address, capacity, canonical);
}
