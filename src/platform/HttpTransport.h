#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/HttpTimeouts.h"

// One HTTP request. The transport adds nothing of its own beyond what HTTP/1.x needs to carry it
// (Host, Content-Length).
struct HttpRequest
{
    std::string method;
    std::string host;
    std::uint16_t port = 80;
    std::string path;
    std::string userAgent;
    // "Name: value", one header a line.
    std::vector<std::string> headers;
    std::string body;
    // Bytes of the reply body kept; the rest is not received.
    std::size_t replyLimit = 0;
    HttpTimeouts timeouts;
    // When set and raised (by another thread), nobody waits for the reply any more: the transport
    // ends the exchange as soon as it can, well within a second, with any failure.
    const std::atomic<bool>* abandoned = nullptr;
};

// Why an exchange brought no reply, in the program's terms. The portable HTTP client decides
// what each kind means to the user of the exchange.
enum class HttpFailure
{
    none,
    // The system's HTTP library, or one of its functions, is not there.
    libraryMissing,
    nameNotResolved,
    cannotConnect,
    // Connecting, or the whole exchange, took longer than its time-out.
    timedOut,
    // The connection broke before the reply was complete.
    connectionLost,
    // What the server sent is no HTTP reply.
    badReply,
    other,
};

// What a failed load could not find: the library itself (function empty), or the first function
// that the library lacks.
struct HttpLibraryMissing
{
    std::string library;
    std::string function;
};

struct HttpReply
{
    HttpFailure failure = HttpFailure::none;
    // The reply's HTTP status (200 for OK) when failure is none.
    int status = 0;
    // At most the request's replyLimit bytes.
    std::string body;
    // For libraryMissing.
    HttpLibraryMissing missing;
};

// HTTP through the system's internet library, which the program loads by name at run time
// instead of linking it. Everything blocks the calling thread until it is done, which need not be
// the interface's thread: an exchange may run on a thread of its own while the interface waits.
class HttpTransport
{
public:
    virtual ~HttpTransport() = default;

    // Loads the library and looks up every function it needs. Once this has succeeded, later calls
    // succeed at once; after a failure, the next call tries again.
    virtual bool load(HttpLibraryMissing& missing) = 0;
    // One exchange with the server, within the request's time-outs; loads the library first.
    virtual HttpReply exchange(const HttpRequest& request) = 0;
    // The address with spaces and unsafe characters escaped and "." and ".." path segments
    // resolved; false when it does not fit capacity characters or the library is not loaded.
    virtual bool canonicalizeUrl(const std::string& address, std::size_t capacity, std::string& canonical) = 0;
};
