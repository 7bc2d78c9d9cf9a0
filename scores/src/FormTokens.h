#pragma once

#include <cstdint>
#include <string>

#include "HttpMessage.h"

// The tokens that the server's forms carry, so that a form that changes something is only taken
// from a page this server showed to this browser: the form's name, the browser's form cookie
// and an expiry, signed with a key that every instance shares.
class FormTokens
{
public:
    static constexpr const char* cookieName = "sandolin_form";
    static constexpr const char* fieldName = "form_token";
    static constexpr std::int64_t lifetimeMs = 2LL * 60 * 60 * 1000;

    explicit FormTokens(std::string key) : key(std::move(key)) {}

    std::string issue(const std::string& form, const std::string& browser, std::int64_t now) const;
    bool valid(const std::string& token, const std::string& form, const std::string& browser, std::int64_t now) const;

    // Whether the request came from a page of another site, by the browser's own word
    // (Sec-Fetch-Site, Origin): such posts are refused whatever token they carry.
    static bool crossSite(const HttpRequest& request);

private:
    std::string signature(const std::string& form, const std::string& browser, const std::string& expiry) const;

    std::string key;
};
