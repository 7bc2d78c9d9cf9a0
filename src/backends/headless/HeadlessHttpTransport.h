#pragma once

#include "platform/HttpTransport.h"

// A headless run never reaches a server: the library does not load, so a score registration
// fails the way it does on a machine without the system's HTTP library. Addresses are still
// brought into canonical form, as the web pages need that without any traffic.
class HeadlessHttpTransport : public HttpTransport
{
public:
    static constexpr const char* libraryName = "network (headless run)";

    bool load(HttpLibraryMissing& missing) override;
    HttpReply exchange(const HttpRequest& request) override;
    bool canonicalizeUrl(const std::string& address, std::size_t capacity, std::string& canonical) override;
};
