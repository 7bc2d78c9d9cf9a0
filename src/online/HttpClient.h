#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "online/InternetResult.h"
#include "platform/InternetLibrary.h"

// HTTP through the installed InternetLibrary: one connection to the score server at a time, one
// form post on it, or an address canonicalisation. Calling order: connect, then postForm or
// canonicalizeUrl, then disconnect (not after a failed connect).
class HttpClient
{
public:
    static constexpr std::size_t replyCapacity = 16383;
    static constexpr std::size_t canonicalUrlCapacity = 16382;
    // The code of an exchange that ran but brought no answer (an HTTP status other than 200, or
    // a reply that is no score server answer). WinINet uses the same number for a server
    // response it cannot parse, so every platform reports it alike.
    static constexpr std::int32_t notAnAnswerCode = 12152;

    // The client of the process.
    static HttpClient& instance();

    // Loads the library, then opens a session and a connection to the configured score server.
    bool connect(InternetResult& result);
    // Posts the form body to path and reads the reply until it ends or replyCapacity bytes have
    // come. True with the reply when the server answered with status 200; otherwise result says
    // why and reply is empty.
    bool postForm(const std::string& path, const std::string& body, InternetResult& result, std::string& reply);
    // The same with other header lines (CR LF separated), such as another content type.
    bool post(const std::string& path, const std::string& headers, const std::string& body, InternetResult& result,
              std::string& reply);
    // The address in canonical form, or the address itself when it cannot be canonicalised.
    std::string canonicalizeUrl(const std::string& address);
    // Puts the library's last failure into result.
    void recordLastError(InternetResult& result);
    void disconnect();

private:
    InternetHandle root = nullptr;
    InternetHandle connection = nullptr;
};
