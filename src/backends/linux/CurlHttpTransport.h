#pragma once

#include <memory>
#include <string>

#include "platform/HttpTransport.h"

// HTTP on Linux: libcurl, loaded by name at run time with its functions looked up by name, so
// that the program starts and plays without it. An exchange is one curl transfer.
class CurlHttpTransport : public HttpTransport
{
public:
    explicit CurlHttpTransport(std::string libraryName = "libcurl.so.4");
    ~CurlHttpTransport() override;
    CurlHttpTransport(const CurlHttpTransport&) = delete;
    CurlHttpTransport& operator=(const CurlHttpTransport&) = delete;

    bool load(HttpLibraryMissing& missing) override;
    HttpReply exchange(const HttpRequest& request) override;
    bool canonicalizeUrl(const std::string& address, std::size_t capacity, std::string& canonical) override;

private:
    struct Functions;

    std::string libraryName;
    void* module = nullptr;
    std::unique_ptr<Functions> functions;
};
