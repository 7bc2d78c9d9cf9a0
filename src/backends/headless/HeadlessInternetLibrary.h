#pragma once

#include "platform/InternetLibrary.h"

// A headless run never reaches a server: the library does not load, so a score registration
// fails the way it does on a machine without the system's HTTP library. Addresses are still
// brought into canonical form, as the web pages need that without any traffic.
class HeadlessInternetLibrary : public InternetLibrary
{
public:
    static constexpr const char* libraryName = "network (headless run)";

    bool load(InternetLibraryMissing& missing) override;
    InternetHandle openRoot(const std::string&) override { return nullptr; }
    InternetHandle connect(InternetHandle, const std::string&, std::uint16_t) override { return nullptr; }
    InternetHandle openRequest(InternetHandle, const std::string&, const std::string&) override { return nullptr; }
    bool sendRequest(InternetHandle, const std::string&, const std::string&) override { return false; }
    int statusCode(InternetHandle) override { return 0; }
    bool read(InternetHandle, char*, std::size_t, std::size_t& bytesRead) override;
    void lastError(std::int32_t& code, std::string& text) override;
    void close(InternetHandle) override {}
    bool canonicalizeUrl(const std::string& address, std::size_t capacity, std::string& canonical) override;
};
