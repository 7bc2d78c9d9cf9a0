#pragma once

#include <memory>
#include <string>

#include "platform/HttpTransport.h"

// HTTP through WinINet, loaded by name at run time with its functions looked up by name (never
// linked), so that the program starts and plays on a system without it.
class Win32HttpTransport : public HttpTransport
{
public:
    // libraryName is the library's name in the system folder; displayName is how a failure names the library.
    explicit Win32HttpTransport(std::string libraryName = "WinINet", std::string displayName = "WinInet.dll");
    ~Win32HttpTransport() override;
    Win32HttpTransport(const Win32HttpTransport&) = delete;
    Win32HttpTransport& operator=(const Win32HttpTransport&) = delete;

    bool load(HttpLibraryMissing& missing) override;
    // WinINet has no limit for a whole exchange: it runs on a thread of its own, and when it
    // outlasts its time-out its handles are closed, which WinINet documents as the way to end a
    // call that blocks another thread.
    HttpReply exchange(const HttpRequest& request) override;
    bool canonicalizeUrl(const std::string& address, std::size_t capacity, std::string& canonical) override;

    struct Functions;

private:
    std::string libraryName;
    std::string displayName;
    void* module = nullptr;
    std::unique_ptr<Functions> functions;
};
