/*
 * Checks two parts of the score server without a network: the choice of a handler for a request,
 * and the tokens that tie a form to a browser. The handlers registered here answer with different
 * bodies, so the body shows which one ran. The token test issues one token at a fixed time and
 * then varies the inputs of valid() one by one, so a refusal has a single cause.
 */
#include <gtest/gtest.h>

#include "FormTokens.h"
#include "Router.h"

namespace
{
HttpResponse saying(std::string body)
{
    HttpResponse response;
    response.body = std::move(body);
    return response;
}

HttpRequest request(const char* method, const char* path)
{
    HttpRequest made;
    made.method = method;
    made.path = path;
    return made;
}
}

TEST(Router, ExactPathsComeBeforePrefixesAndHeadIsAnsweredAsGet)
{
    Router router;
    router.add("GET", "/play/index.html", [](const HttpRequest&) { return saying("exact"); });
    router.addPrefix("GET", "/play/", [](const HttpRequest&) { return saying("files"); });
    router.add("POST", "/r0005.asp", [](const HttpRequest&) { return saying("form"); });
    router.setNotFound([](const HttpRequest&) { return saying("missing"); });
    // A path known under another method gives 405 and keeps its own route name; an unmatched path
    // runs the not-found handler, whose own status of 200 passes through, and is named "other".
    // "/play" lacks the slash that ends the prefix "/play/", so it does not match.
    const struct
    {
        const char* method;
        const char* path;
        int status;
        const char* body;
        const char* route;
    } cases[] = {
        {"GET", "/play/index.html", 200, "exact", "/play/index.html"},
        {"GET", "/play/game.wasm", 200, "files", "/play/"},
        {"HEAD", "/play/game.wasm", 200, "files", "/play/"},
        {"POST", "/r0005.asp", 200, "form", "/r0005.asp"},
        {"GET", "/r0005.asp", 405, "request refused\n", "/r0005.asp"},
        {"GET", "/play", 200, "missing", "other"},
        {"DELETE", "/nowhere", 200, "missing", "other"},
    };
    for (const auto& c : cases)
    {
        const HttpResponse response = router.answer(request(c.method, c.path));
        EXPECT_EQ(response.status, c.status) << c.method << " " << c.path;
        EXPECT_EQ(response.body, c.body) << c.method << " " << c.path;
        EXPECT_EQ(router.routeOf(c.path), c.route) << c.path;
    }
    EXPECT_EQ(router.answer(request("GET", "/r0005.asp")).headers.value("Allow"), "POST");
}

TEST(FormTokens, HoldForTheirFormAndBrowserUntilTheyExpire)
{
    const FormTokens tokens("0123456789abcdef0123456789abcdef");
    const std::int64_t now = 1000000;
    const std::string token = tokens.issue("login", "browser-a", now);
    // The last millisecond of the lifetime still counts; one more is too late.
    EXPECT_TRUE(tokens.valid(token, "login", "browser-a", now + FormTokens::lifetimeMs));
    EXPECT_FALSE(tokens.valid(token, "login", "browser-a", now + FormTokens::lifetimeMs + 1)) << "expired";
    EXPECT_FALSE(tokens.valid(token, "sign-up", "browser-a", now)) << "another form";
    EXPECT_FALSE(tokens.valid(token, "login", "browser-b", now)) << "another browser";
    EXPECT_FALSE(tokens.valid(token, "login", "", now)) << "no browser cookie";
    EXPECT_FALSE(FormTokens("another key").valid(token, "login", "browser-a", now));
    std::string later = token;
    later[0] = '9';
    EXPECT_FALSE(tokens.valid(later, "login", "browser-a", now)) << "a moved expiry";
    // The last entry has twenty nines, more than a 64-bit integer holds (about 9.2e18), so its
    // expiry must be refused, not wrapped.
    for (const char* bad : {"", ".", "abc.def", "12345", "99999999999999999999.00"})
        EXPECT_FALSE(tokens.valid(bad, "login", "browser-a", now)) << bad;
}
