/*
 * Decides from the headers alone whether a request is refused before its body is read, giving the
 * HTTP status or 0 to go on.
 */
#include "HttpLimits.h"

#include <cstdint>

std::size_t HttpLimits::maximumBodyFor(const std::string& path) const
{
    return path == replayUploadPath ? maximumReplayBody : maximumBody;
}

int refusalBeforeBody(const std::string& method, const std::string& path, const HttpHeaders& headers,
                      const HttpLimits& limits)
{
    if (headers.size() > limits.maximumHeaderLines)
        return 431;
    // Chunks have no length to check before they are read; only a stated length is accepted.
    if (headers.has("Transfer-Encoding"))
        return 411;
    if (const std::string* encoding = headers.find("Content-Encoding"); encoding && *encoding != "identity")
        return 415;
    const std::string* length = headers.find("Content-Length");
    // Without a length, methods that normally carry a body are refused; others pass.
    if (!length)
        return method == "POST" || method == "PUT" || method == "PATCH" ? 411 : 0;
    // Up to 18 digits fit in 64 bits, so stoull cannot overflow.
    if (length->empty() || length->size() > 18 || length->find_first_not_of("0123456789") != std::string::npos)
        return 400;
    return std::stoull(*length) > limits.maximumBodyFor(path) ? 413 : 0;
}
