#pragma once

#include <string>
#include <vector>

#include "platform/HttpTransport.h"

// A score server in memory: every form post is kept and answered with the reply set last, or
// the exchange fails the way the test chooses.
class ScriptedInternet : public HttpTransport
{
public:
    enum class Failure
    {
        none,
        libraryMissing,
        connect,
        // The server takes the form and its answer never comes.
        timeout,
        status500,
    };

    std::string reply = "0";
    Failure failure = Failure::none;
    std::vector<std::string> postedBodies;

    bool load(HttpLibraryMissing& missing) override
    {
        if (failure != Failure::libraryMissing)
            return true;
        missing = {"libcurl.so.4", ""};
        return false;
    }
    HttpReply exchange(const HttpRequest& request) override
    {
        HttpReply answer;
        if (!load(answer.missing))
        {
            answer.failure = HttpFailure::libraryMissing;
            return answer;
        }
        if (failure == Failure::connect)
        {
            answer.failure = HttpFailure::cannotConnect;
            return answer;
        }
        postedBodies.push_back(request.body);
        if (failure == Failure::timeout)
        {
            answer.failure = HttpFailure::timedOut;
            return answer;
        }
        answer.status = failure == Failure::status500 ? 500 : 200;
        answer.body = reply;
        return answer;
    }
    bool canonicalizeUrl(const std::string& address, std::size_t, std::string& canonical) override
    {
        canonical = address;
        return true;
    }
};
