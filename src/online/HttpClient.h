#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "online/InternetResult.h"
#include "platform/HttpTransport.h"

// HTTP through the installed HttpTransport: a form post to the score server, or an address
// canonicalisation. Calling order: connect, then postForm or canonicalizeUrl. What a failed
// exchange means (its code and text) is decided here, from the kind of failure the transport
// reports, so that every platform records the same.
class HttpClient
{
public:
    static constexpr std::size_t replyCapacity = 16383;
    static constexpr std::size_t canonicalUrlCapacity = 16382;
    // The code of an exchange that ran but brought no answer (an HTTP status other than 200, or
    // a reply that is no score server answer). WinINet uses the same number for a server
    // response it cannot parse.
    static constexpr std::int32_t notAnAnswerCode = 12152;

    // The code a failed exchange records: WinINet's number for that kind of failure, outside the
    // range -1..3 of the score server's answers (and of the missing library).
    static std::int32_t failureCode(HttpFailure failure);

    HttpClient() = default;
    // Every exchange of this client ends early once abandoned is raised.
    explicit HttpClient(const std::atomic<bool>* abandoned) : abandoned(abandoned) {}

    // Makes sure the system's HTTP library is there: false with result -1 and a message naming
    // what is missing.
    bool connect(InternetResult& result);
    // Posts the form body to path on the configured score server and keeps the reply up to
    // replyCapacity bytes. True with the reply when the server answered with status 200; otherwise
    // result says why and reply is empty.
    bool postForm(const std::string& path, const std::string& body, InternetResult& result, std::string& reply);
    // The same with other header lines (CR LF separated), such as another content type.
    bool post(const std::string& path, const std::string& headers, const std::string& body, InternetResult& result,
              std::string& reply);
    // The address in canonical form, or the address itself when it cannot be canonicalised.
    std::string canonicalizeUrl(const std::string& address);

private:
    const std::atomic<bool>* abandoned = nullptr;
};
