/*
 * Presents the page's fetch as a library of handles: root, connection and request are opened in
 * turn, and the request is then sent, asked for its status and read in pieces. Each handle is a
 * separate heap object that the caller gives back through close. A null handle passed along the
 * chain yields null or failure at the next step.
 */
#include "backends/web/WebInternetLibrary.h"

#include <algorithm>
#include <cstring>

#include "backends/web/WebPage.h"
#include "online/UrlCanonicalizer.h"

// The handles are objects of this one kind: a root and a connection carry nothing, a request
// its verb, path, and after sending its reply.
struct InternetObject
{
    std::string verb;
    std::string path;
    int status = 0;
    std::string reply;
    std::size_t readPosition = 0;
};

namespace
{
// WinINet's "cannot connect", outside the range of the score server's own answers.
constexpr std::int32_t cannotConnect = 12029;
}

bool WebInternetLibrary::load(InternetLibraryMissing&)
{
    return true;
}

InternetHandle WebInternetLibrary::openRoot(const std::string&)
{
    return new InternetObject;
}

InternetHandle WebInternetLibrary::connect(InternetHandle root, const std::string&, std::uint16_t)
{
    // The connection keeps no link to the root, so closing one leaves the other usable.
    return root != nullptr ? new InternetObject : nullptr;
}

InternetHandle WebInternetLibrary::openRequest(InternetHandle connection, const std::string& verb,
                                               const std::string& path)
{
    if (connection == nullptr)
        return nullptr;
    auto* request = new InternetObject;
    request->verb = verb;
    request->path = path;
    return request;
}

bool WebInternetLibrary::sendRequest(InternetHandle request, const std::string& headers, const std::string& body)
{
    if (request == nullptr)
        return false;
    request->status = webPage::fetchFromOrigin(request->verb, request->path, headers, body, request->reply);
    // Reading starts over with each send, because the position belongs to the reply just replaced.
    request->readPosition = 0;
    if (request->status == 0)
    {
        lastCode = cannotConnect;
        lastText = "the page's server did not answer";
        return false;
    }
    return true;
}

int WebInternetLibrary::statusCode(InternetHandle request)
{
    // Also 0 for a request that has not been sent yet.
    return request != nullptr ? request->status : 0;
}

bool WebInternetLibrary::read(InternetHandle request, char* buffer, std::size_t capacity, std::size_t& bytesRead)
{
    bytesRead = 0;
    if (request == nullptr || request->status == 0)
        return false;
    // The position never passes the end, so the subtraction cannot wrap. A 250-byte reply read
    // with a capacity of 100 gives 100, 100 and 50 bytes, and after that 0 bytes with a result of
    // true, which marks the end.
    bytesRead = std::min(capacity, request->reply.size() - request->readPosition);
    std::memcpy(buffer, request->reply.data() + request->readPosition, bytesRead);
    request->readPosition += bytesRead;
    return true;
}

void WebInternetLibrary::lastError(std::int32_t& code, std::string& text)
{
    code = lastCode;
    text = lastText;
}

void WebInternetLibrary::close(InternetHandle handle)
{
    // Deleting a null handle does nothing.
    delete handle;
}

bool WebInternetLibrary::canonicalizeUrl(const std::string& address, std::size_t capacity, std::string& canonical)
{
    return canonicalizeWebAddress(address, capacity, canonical);
}
