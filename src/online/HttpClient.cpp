#include "online/HttpClient.h"

#include <algorithm>

#include "online/OnlineConfig.h"
#include "platform/Service.h"

namespace
{
const char* const userAgent = "SpelHttp";
const char* const formHeader = "Content-Type: application/x-www-form-urlencoded";
// A library that reports a failure with a code the score server could have sent (0 and 1 mean
// "accepted") must not make a failed registration look answered.
const std::int32_t genericFailureCode = 12000;

std::string missingMessage(const InternetLibraryMissing& missing)
{
    if (missing.function.empty())
    {
        return "Kunde inte hitta " + missing.library;
    }
    return "Kunde inte hitta funktionen " + missing.function + " i " + missing.library;
}

InternetLibrary* installedLibrary()
{
    return Service<InternetLibrary>::installed() ? &Service<InternetLibrary>::get() : nullptr;
}
}

HttpClient& HttpClient::instance()
{
    static HttpClient client;
    return client;
}

bool HttpClient::connect(InternetResult& result)
{
    InternetLibrary* library = installedLibrary();
    InternetLibraryMissing missing;
    if (!library || !library->load(missing))
    {
        result.resultCode = -1;
        result.resultText = missingMessage(missing).substr(0, InternetResult::textCapacity);
        return false;
    }
    root = library->openRoot(userAgent);
    if (!root)
    {
        recordLastError(result);
        return false;
    }
    const OnlineConfig& config = OnlineConfig::current();
    connection = library->connect(root, config.scoreServerHost, config.scoreServerPort);
    if (!connection)
    {
        recordLastError(result);
        library->close(root);
        root = nullptr;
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
    reply.clear();
    InternetLibrary& library = Service<InternetLibrary>::get();
    InternetHandle request = library.openRequest(connection, "POST", path);
    if (!request)
    {
        recordLastError(result);
        return false;
    }
    bool answered = false;
    if (!library.sendRequest(request, headers, body))
    {
        recordLastError(result);
    }
    else if (const int status = library.statusCode(request); status != 200)
    {
        result.resultCode = notAnAnswerCode;
        result.resultText = "The server answered with HTTP status " + std::to_string(status);
    }
    else
    {
        char chunk[4096];
        answered = true;
        while (reply.size() < replyCapacity)
        {
            std::size_t bytesRead = 0;
            const std::size_t wanted = std::min(sizeof chunk, replyCapacity - reply.size());
            if (!library.read(request, chunk, wanted, bytesRead))
            {
                recordLastError(result);
                answered = false;
                reply.clear();
                break;
            }
            if (bytesRead == 0)
            {
                break;
            }
            reply.append(chunk, std::min(bytesRead, wanted));
        }
    }
    library.close(request);
    return answered;
}

std::string HttpClient::canonicalizeUrl(const std::string& address)
{
    std::string canonical;
    if (!Service<InternetLibrary>::get().canonicalizeUrl(address, canonicalUrlCapacity, canonical))
    {
        return address;
    }
    return canonical;
}

void HttpClient::recordLastError(InternetResult& result)
{
    std::int32_t code = 0;
    std::string text;
    Service<InternetLibrary>::get().lastError(code, text);
    if (code >= -1 && code <= 3)
    {
        code = genericFailureCode;
    }
    result.resultCode = code;
    result.resultText = text.substr(0, 127);
}

void HttpClient::disconnect()
{
    InternetLibrary& library = Service<InternetLibrary>::get();
    if (connection)
    {
        library.close(connection);
        connection = nullptr;
    }
    if (root)
    {
        library.close(root);
        root = nullptr;
    }
}
