/*
 * Builds requests from the current online configuration, hands them to the installed transport,
 * and turns the outcome into either a reply or a code, text and problem in the result. connect
 * must succeed first: it tests whether a transport is installed, while posting and canonicalising
 * fetch the service without that test. A missing library can be reported by connect or by the
 * exchange itself, and both record it the same way.
 */
#include "online/HttpClient.h"

#include <vector>

#include "online/OnlineConfig.h"
#include "platform/Service.h"

namespace
{
const char* const userAgent = "SpelHttp";
const char* const formHeader = "Content-Type: application/x-www-form-urlencoded";
std::string missingMessage(const HttpLibraryMissing& missing)
{
    // An empty function name means the library as a whole was not found.
    if (missing.function.empty())
    {
        return "Kunde inte hitta " + missing.library;
    }
    return "Kunde inte hitta funktionen " + missing.function + " i " + missing.library;
}

void recordMissing(const HttpLibraryMissing& missing, InternetResult& result)
{
    result.resultCode = -1;
    result.problem = ExchangeProblem::noConnection;
    // The library and function names vary in length, so the message is cut to keep the limit that
    // resultText promises.
    result.resultText = missingMessage(missing).substr(0, InternetResult::textCapacity);
}

// Sorts failures by how far the exchange got: a timeout, a lost connection or a bad reply counts
// as a server that did not answer, and everything else as no connection.
ExchangeProblem problemOf(HttpFailure failure)
{
    switch (failure)
    {
    case HttpFailure::none:
        return ExchangeProblem::none;
    case HttpFailure::timedOut:
    case HttpFailure::connectionLost:
    case HttpFailure::badReply:
        return ExchangeProblem::noAnswer;
    case HttpFailure::libraryMissing:
    case HttpFailure::nameNotResolved:
    case HttpFailure::cannotConnect:
    case HttpFailure::other:
        break;
    }
    return ExchangeProblem::noConnection;
}

const char* failureText(HttpFailure failure)
{
    switch (failure)
    {
    case HttpFailure::nameNotResolved:
        return "The server name could not be resolved";
    case HttpFailure::cannotConnect:
        return "A connection with the server could not be established";
    case HttpFailure::timedOut:
        return "The operation timed out";
    case HttpFailure::connectionLost:
        return "The connection with the server was terminated";
    case HttpFailure::badReply:
        return "The server response could not be parsed";
    case HttpFailure::none:
    case HttpFailure::libraryMissing:
    case HttpFailure::other:
        break;
    }
    return "The exchange with the server failed";
}

// "A: 1\r\nB: 2" as its lines.
std::vector<std::string> headerLines(const std::string& headers)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < headers.size())
    {
        std::size_t end = headers.find("\r\n", start);
        if (end == std::string::npos)
            end = headers.size();
        // Empty lines are dropped. In "A: 1\r\nB: 2" the break is found at 4, the next line starts
        // at 6, and the last one ends at the text's size, 10; start then becomes 12 and the loop
        // stops.
        if (end > start)
            lines.push_back(headers.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Gives null when no transport is installed, so that connect can report failure instead of
// fetching an absent service.
HttpTransport* installedTransport()
{
    return Service<HttpTransport>::installed() ? &Service<HttpTransport>::get() : nullptr;
}
}

// Each kind of failure needs a stable number, since callers see only the code. A kind without a
// number of its own gets 12000.
std::int32_t HttpClient::failureCode(HttpFailure failure)
{
    switch (failure)
    {
    case HttpFailure::none:
        return 0;
    case HttpFailure::libraryMissing:
        return -1;
    case HttpFailure::timedOut:
        return 12002;
    case HttpFailure::nameNotResolved:
        return 12007;
    case HttpFailure::cannotConnect:
        return 12029;
    case HttpFailure::connectionLost:
        return 12030;
    case HttpFailure::badReply:
        return notAnAnswerCode;
    case HttpFailure::other:
        break;
    }
    return 12000;
}

bool HttpClient::connect(InternetResult& result)
{
    HttpTransport* transport = installedTransport();
    HttpLibraryMissing missing;
    if (!transport || !transport->load(missing))
    {
        recordMissing(missing, result);
        return false;
    }
    return true;
}

bool HttpClient::postForm(const std::string& path, const std::string& body, InternetResult& result, std::string& reply)
{
    return post(path, formHeader, body, result, reply);
}

bool HttpClient::post(const std::string& path, const std::string& headers, const std::string& body,
                      InternetResult& result, std::string& reply)
{
    // Clearing first means every failing return leaves the reply empty. On success resultCode and
    // resultText keep what they held before; only the problem and the refusal status are reset.
    reply.clear();
    result.problem = ExchangeProblem::none;
    result.refusalStatus = 0;
    // The configuration is read on each post, so a changed host, port or timeout applies from the
    // next one.
    const OnlineConfig& config = OnlineConfig::current();
    HttpRequest request;
    request.method = "POST";
    request.host = config.scoreServerHost;
    request.port = config.scoreServerPort;
    request.path = path;
    request.userAgent = userAgent;
    request.headers = headerLines(headers);
    request.body = body;
    request.replyLimit = replyCapacity;
    request.timeouts = config.httpTimeouts;
    request.abandoned = abandoned;
    HttpReply answer = Service<HttpTransport>::get().exchange(request);
    // Tested ahead of the other failures because its message names the missing library or
    // function, which failureText cannot do.
    if (answer.failure == HttpFailure::libraryMissing)
    {
        recordMissing(answer.missing, result);
        return false;
    }
    if (answer.failure != HttpFailure::none)
    {
        result.resultCode = failureCode(answer.failure);
        result.resultText = failureText(answer.failure);
        result.problem = problemOf(answer.failure);
        return false;
    }
    // Any status but 200 is a refusal, even another success status. A 404 gives notAnAnswerCode as
    // the code and 404 as refusalStatus.
    if (answer.status != 200)
    {
        result.resultCode = notAnAnswerCode;
        result.resultText = "The server answered with HTTP status " + std::to_string(answer.status);
        result.problem = ExchangeProblem::refused;
        result.refusalStatus = answer.status;
        return false;
    }
    reply = std::move(answer.body);
    // The limit was already passed in the request; cutting here keeps it whatever the transport
    // returns.
    if (reply.size() > replyCapacity)
    {
        reply.resize(replyCapacity);
    }
    return true;
}

std::string HttpClient::canonicalizeUrl(const std::string& address)
{
    std::string canonical;
    if (!Service<HttpTransport>::get().canonicalizeUrl(address, canonicalUrlCapacity, canonical))
    {
        return address;
    }
    return canonical;
}
