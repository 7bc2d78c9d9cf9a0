#pragma once

#include "platform/HttpTransport.h"

// HTTP through the page's fetch, always to the page's own origin (the score server that served
// the page), so that no other site is ever asked and no cross-origin rules apply; the request's
// host and port are not used. The exchange's time-out is the request's.
class WebHttpTransport : public HttpTransport
{
public:
    bool load(HttpLibraryMissing&) override { return true; }
    HttpReply exchange(const HttpRequest& request) override;
    bool canonicalizeUrl(const std::string& address, std::size_t capacity, std::string& canonical) override;
};
