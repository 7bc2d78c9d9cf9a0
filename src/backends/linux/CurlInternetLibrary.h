#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/InternetLibrary.h"

// How long one exchange may take at most: together well under a minute, so that a dead or
// silent server cannot block the program for long.
struct CurlTimeouts
{
    long connectMilliseconds = 15000;
    long totalMilliseconds = 45000;
};

// The internet library on Linux: libcurl, loaded by name at run time with its functions looked up
// by name, so that the program starts and plays without it. A request is one curl transfer,
// carried out when it is sent; the reply waits in memory for the reads.
class CurlInternetLibrary : public InternetLibrary
{
public:
    explicit CurlInternetLibrary(CurlTimeouts timeouts = {}, std::string libraryName = "libcurl.so.4");
    ~CurlInternetLibrary() override;
    CurlInternetLibrary(const CurlInternetLibrary&) = delete;
    CurlInternetLibrary& operator=(const CurlInternetLibrary&) = delete;

    bool load(InternetLibraryMissing& missing) override;
    InternetHandle openRoot(const std::string& agent) override;
    InternetHandle connect(InternetHandle root, const std::string& host, std::uint16_t port) override;
    InternetHandle openRequest(InternetHandle connection, const std::string& verb, const std::string& path) override;
    bool sendRequest(InternetHandle request, const std::string& headers, const std::string& body) override;
    int statusCode(InternetHandle request) override;
    bool read(InternetHandle request, char* buffer, std::size_t capacity, std::size_t& bytesRead) override;
    void lastError(std::int32_t& code, std::string& text) override;
    void close(InternetHandle handle) override;
    bool canonicalizeUrl(const std::string& address, std::size_t capacity, std::string& canonical) override;

    // Replies are kept up to this many bytes; the rest is not received.
    static constexpr std::size_t replyLimit = 16384;
    // Failures are reported as this base plus libcurl's own error number.
    static constexpr std::int32_t errorBase = 12000;

private:
    struct Functions;

    std::string describe(int curlCode) const;
    void fail(std::int32_t code, std::string text);

    CurlTimeouts timeouts;
    std::string libraryName;
    void* module = nullptr;
    std::unique_ptr<Functions> functions;
    std::int32_t lastCode = 0;
    std::string lastText;
};
