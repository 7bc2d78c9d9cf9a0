/*
 * Issues and checks form tokens of the shape expiry, dot, signature, without storing any. Both
 * issue and valid go through signature, so a token only matches for the same form, browser and
 * key. crossSite is a separate check on the request's headers.
 */
#include "FormTokens.h"

#include <sodium.h>

#include "online/HexText.h"

std::string FormTokens::signature(const std::string& form, const std::string& browser, const std::string& expiry) const
{
    // The line breaks keep the fields apart: "ab" with "c" must not sign like "a" with "bc".
    const std::string signedText = form + '\n' + browser + '\n' + expiry;
    unsigned char mac[crypto_auth_hmacsha256_BYTES];
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(key.data()), key.size());
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(signedText.data()), signedText.size());
    crypto_auth_hmacsha256_final(&state, mac);
    std::string text;
    for (unsigned char byte : mac)
        appendHexByte(text, byte);
    return text;
}

std::string FormTokens::issue(const std::string& form, const std::string& browser, std::int64_t now) const
{
    // With now at 1000 the expiry is 7201000, two hours on in milliseconds.
    const std::string expiry = std::to_string(now + lifetimeMs);
    return expiry + "." + signature(form, browser, expiry);
}

bool FormTokens::valid(const std::string& token, const std::string& form, const std::string& browser,
                       std::int64_t now) const
{
    const std::size_t dot = token.find('.');
    // At most 15 digits may precede the dot, so stoll below cannot overflow.
    if (browser.empty() || dot == std::string::npos || dot == 0 || dot > 15)
        return false;
    const std::string expiry = token.substr(0, dot);
    if (expiry.find_first_not_of("0123456789") != std::string::npos || std::stoll(expiry) < now)
        return false;
    const std::string expected = signature(form, browser, expiry);
    const std::string given = token.substr(dot + 1);
    // sodium_memcmp takes the same time wherever the bytes differ, but needs equal lengths, so the
    // sizes are compared first.
    return given.size() == expected.size() && sodium_memcmp(given.data(), expected.data(), given.size()) == 0;
}

bool FormTokens::crossSite(const HttpRequest& request)
{
    const std::string fetchSite = request.header("Sec-Fetch-Site");
    if (fetchSite == "cross-site" || fetchSite == "same-site")
        return true;
    const std::string* origin = request.headers.find("Origin");
    if (!origin)
        return false;
    const std::size_t scheme = origin->find("://");
    return scheme == std::string::npos || origin->substr(scheme + 3) != request.header("Host");
}
