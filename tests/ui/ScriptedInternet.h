#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "platform/InternetLibrary.h"

// A score server in memory: every form post is kept and answered with the reply set last, or
// the exchange fails at the step the test chooses.
class ScriptedInternet : public InternetLibrary
{
public:
    enum class Failure
    {
        none,
        libraryMissing,
        connect,
    };

    std::string reply = "0";
    Failure failure = Failure::none;
    std::vector<std::string> postedBodies;

    bool load(InternetLibraryMissing& missing) override
    {
        if (failure != Failure::libraryMissing)
            return true;
        missing = {"libcurl.so.4", ""};
        return false;
    }
    InternetHandle openRoot(const std::string&) override { return token(); }
    InternetHandle connect(InternetHandle, const std::string&, std::uint16_t) override
    {
        return failure == Failure::connect ? nullptr : token();
    }
    InternetHandle openRequest(InternetHandle, const std::string&, const std::string&) override
    {
        unread = reply;
        return token();
    }
    bool sendRequest(InternetHandle, const std::string&, const std::string& body) override
    {
        postedBodies.push_back(body);
        return true;
    }
    int statusCode(InternetHandle) override { return 200; }
    bool read(InternetHandle, char* buffer, std::size_t capacity, std::size_t& bytesRead) override
    {
        bytesRead = std::min(capacity, unread.size());
        std::memcpy(buffer, unread.data(), bytesRead);
        unread.erase(0, bytesRead);
        return true;
    }
    void lastError(std::int32_t& code, std::string& text) override
    {
        code = 12029;
        text = "cannot connect";
    }
    void close(InternetHandle) override {}
    bool canonicalizeUrl(const std::string& address, std::size_t, std::string& canonical) override
    {
        canonical = address;
        return true;
    }

private:
    InternetHandle token() { return reinterpret_cast<InternetHandle>(&unread); }

    std::string unread;
};
