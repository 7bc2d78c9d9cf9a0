#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/InternetLibrary.h"

// HTTP through the page's fetch, always to the page's own origin (the score server that served
// the page), so that no other site is ever asked and no cross-origin rules apply. A request is
// sent whole and its reply read whole; the program then reads it in parts.
class WebInternetLibrary : public InternetLibrary
{
public:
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

private:
    std::int32_t lastCode = 0;
    std::string lastText;
};
