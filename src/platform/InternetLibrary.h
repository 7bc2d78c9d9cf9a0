#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Handles of the internet library: a root session, a connection to one server, one request.
// Null means none.
struct InternetObject;
using InternetHandle = InternetObject*;

// What a failed load could not find: the library itself (function empty), or the first function
// that the library lacks.
struct InternetLibraryMissing
{
    std::string library;
    std::string function;
};

// The system's HTTP library, which the program loads by name at run time instead of linking it.
// Failures are reported by a null handle or false; lastError then describes the last one.
class InternetLibrary
{
public:
    virtual ~InternetLibrary() = default;

    // Loads the library and looks up every function it needs. Once this has succeeded, later calls
    // succeed at once; after a failure, the next call tries again.
    virtual bool load(InternetLibraryMissing& missing) = 0;

    // A session using the system's proxy configuration.
    virtual InternetHandle openRoot(const std::string& agent) = 0;
    // A connection to host:port for HTTP; no traffic happens yet.
    virtual InternetHandle connect(InternetHandle root, const std::string& host, std::uint16_t port) = 0;
    virtual InternetHandle openRequest(InternetHandle connection, const std::string& verb, const std::string& path) = 0;
    // Sends the request with the given header lines (CR LF separated, no trailing CR LF) and body,
    // and waits for the reply's status line.
    virtual bool sendRequest(InternetHandle request, const std::string& headers, const std::string& body) = 0;
    // The HTTP status of a sent request's reply (200 for OK), or 0 when there is none.
    virtual int statusCode(InternetHandle request) = 0;
    // Reads the next part of the reply body: bytesRead is 0 at its end.
    virtual bool read(InternetHandle request, char* buffer, std::size_t capacity, std::size_t& bytesRead) = 0;
    // The code and text of the last failure. The code lies outside -1..3, the range of the score
    // server's answers (WinINet's codes start at 12001).
    virtual void lastError(std::int32_t& code, std::string& text) = 0;
    virtual void close(InternetHandle handle) = 0;
    // The address with spaces and unsafe characters escaped and "." and ".." path segments
    // resolved; false when it does not fit capacity characters.
    virtual bool canonicalizeUrl(const std::string& address, std::size_t capacity, std::string& canonical) = 0;
};
