#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/InternetLibrary.h"

// WinINet, loaded by name at run time with its functions looked up by name (never linked), so
// that the program starts and plays on a system without it.
class Win32InternetLibrary : public InternetLibrary
{
public:
    // libraryName is what LoadLibraryA is given; displayName is how a failure names the library.
    explicit Win32InternetLibrary(std::string libraryName = "WinINet", std::string displayName = "WinInet.dll");
    ~Win32InternetLibrary() override;
    Win32InternetLibrary(const Win32InternetLibrary&) = delete;
    Win32InternetLibrary& operator=(const Win32InternetLibrary&) = delete;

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
    struct Functions;

    // Keeps the system's error code of the call that just failed.
    void noteFailure();

    std::string libraryName;
    std::string displayName;
    void* module = nullptr;
    std::unique_ptr<Functions> functions;
    std::uint32_t failureCode = 0;
};
