#pragma once

#include <chrono>
#include <cstddef>

#include "HttpMessage.h"

// What the HTTP layer allows a client, so that slow, idle or oversized requests cannot tie the
// server up or fill its memory.
struct HttpLimits
{
    std::size_t maximumBody = 16 * 1024;
    // A replay upload carries a whole game.
    std::size_t maximumReplayBody = 256 * 1024;
    std::size_t maximumHeaderLines = 100;
    // The whole header must arrive within this time of the connection's start (or of the previous
    // request's end on a kept-alive connection), the body within bodyDeadline of the header.
    std::chrono::seconds headerDeadline{10};
    std::chrono::seconds bodyDeadline{20};
    // An answer must be taken within this time of being ready, so that slow readers cannot hold
    // the memory of many answers for long; a minute takes the game's largest file over a slow line.
    std::chrono::seconds sendDeadline{60};
    // A connection on which nothing moves for this long is closed, kept-alive ones among them.
    unsigned idleTimeoutSeconds = 5;
    unsigned maximumConnections = 2048;
    // Connections open at once from one client address (an IPv6 /64 counts as one); a trusted
    // proxy is not limited.
    unsigned connectionsPerAddress = 64;
    int listenBacklog = 256;

    // The largest body a request to this path may have.
    std::size_t maximumBodyFor(const std::string& path) const;
};

// The path that takes replay uploads.
inline constexpr const char* replayUploadPath = "/replay";

// The status a request is refused with once its header is in and before any of its body is
// read, or 0 when it may go on: 431 for too many header lines; 411 for a body sent in chunks or a
// POST without a length; 415 for a compressed body; 413 for a length above the limit; 400 for a
// length that is no number.
int refusalBeforeBody(const std::string& method, const std::string& path, const HttpHeaders& headers,
                      const HttpLimits& limits);
