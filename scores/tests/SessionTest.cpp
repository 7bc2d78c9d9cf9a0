/*
 * Drives the account page over HTTP against the server that ServerFixture runs in this process.
 * The game opens the page with name and password in the address; the server answers with a
 * redirect and a session cookie, so that the credentials leave the address. The client keeps no
 * cookies, so the tests cut the cookie out with sessionOf() and send it back themselves. Forms
 * need a token and its cookie, so openForm() has to come before postForm().
 */
#include <gtest/gtest.h>

#include "ServerFixture.h"

namespace
{
class AccountPage : public ServerFixture
{
protected:
    // Both values go into the address as they are, so a caller must escape them: the password
    // pa%ss&1 is passed as pa%25ss%261.
    std::string gameAddress(const std::string& user, const std::string& password)
    {
        return "/user/default.asp?computerid=01234567-89AB&gameid=33&loginname=" + user + "&loginpassword=" + password +
               "&showable=1";
    }
    // Keeps the "name=value" part before the first semicolon, which is what a browser sends back;
    // without a Set-Cookie header the result is empty.
    std::string sessionOf(const httplib::Result& result)
    {
        const std::string cookie = result->get_header_value("Set-Cookie");
        return cookie.substr(0, cookie.find(';'));
    }
};
}

TEST_F(AccountPage, TheGamesAddressIsTradedForASessionCookie)
{
    addUser("ann@example.org", "Ann", "pa%ss&1");
    addUser("bob@example.org", "Bob", "secret2");
    // Bob's 900 puts Ann's 400 at rank 2 on the page below. Ann's -50 is stored and listed too,
    // but not ranked. The forms carry the password as typed, since buildScoreForm() encodes it.
    ASSERT_EQ(post("/r0005.asp", gameForm("bob@example.org", "secret2", 900))->body, "1");
    ASSERT_EQ(post("/r0005.asp", gameForm("ann@example.org", "pa%ss&1", 400))->body, "0");
    ASSERT_EQ(post("/r0005.asp", gameForm("ann@example.org", "pa%ss&1", -50))->body, "0");

    // The game escapes what the user typed in the address.
    const httplib::Result opened = client->Get(gameAddress("ann@example.org", "pa%25ss%261").c_str());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->status, 303);
    EXPECT_EQ(opened->get_header_value("Location"), "/user/default.asp");
    const std::string cookie = opened->get_header_value("Set-Cookie");
    EXPECT_NE(cookie.find("HttpOnly"), std::string::npos);
    EXPECT_NE(cookie.find("SameSite=Lax"), std::string::npos);
    // The redirect must not repeat the password in its body either.
    EXPECT_EQ(opened->body.find("pa%ss"), std::string::npos);

    // A foreign cookie comes first, so the server has to pick its own out of the header.
    const httplib::Result page = client->Get("/user/default.asp", {{"Cookie", "other=1; " + sessionOf(opened)}});
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("<th>Name in the competition</th><td>Ann</td>"), std::string::npos) << page->body;
    EXPECT_NE(page->body.find("<th>Rank</th><td>2</td>"), std::string::npos);
    EXPECT_NE(page->body.find("</td><td>-50</td><td>not ranked</td>"), std::string::npos);
    EXPECT_NE(page->body.find("</td><td>400</td><td>ranked</td>"), std::string::npos);
    EXPECT_EQ(page->body.find("Bob"), std::string::npos) << "only the user's own registrations";

    const httplib::Result withoutSession = client->Get("/user/default.asp");
    EXPECT_NE(withoutSession->body.find("name=\"loginpassword\""), std::string::npos) << "a login form instead";
    // The right cookie name with a made-up value must not open an account.
    const httplib::Result forged =
        client->Get("/user/default.asp", {{"Cookie", "sandolin_session=" + std::string(64, 'A')}});
    EXPECT_EQ(forged->body.find("Ann"), std::string::npos);

    client->Get("/user/%0a2026-01-01T00:00:00Z 10.0.0.1 GET /forged 200");
    client->Get("/user/x%20200%20GET%20/forged");
    // The server writes to the log from its own threads, so it has to be stopped before the text
    // is read.
    stopServer();
    const std::string logged = log.str();
    EXPECT_EQ(logged.find("\n2026-01-01"), std::string::npos) << "a decoded line feed forges no log line";
    EXPECT_NE(logged.find("GET /user/x%20200%20GET%20/forged 404"), std::string::npos) << "nor a decoded space a field";
    EXPECT_EQ(logged.find("127.0.0.1"), std::string::npos) << "no client address in the log";
    EXPECT_NE(logged.find("GET /user/default.asp 303"), std::string::npos) << logged;
    // "?" stands for a whole query string, which must not be logged at all; "f3=" is the password
    // field of the game's form.
    for (const char* secret : {"pa%", "loginpassword", "secret2", "?", "f3="})
        EXPECT_EQ(logged.find(secret), std::string::npos) << secret << " in the log:\n" << logged;
}

TEST_F(AccountPage, AWrongPasswordLeadsToTheLoginFormAndIsLimited)
{
    addUser("ann@example.org", "Ann", "secret1");
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        const httplib::Result refused =
            client->Get(gameAddress("ann@example.org", "wrong" + std::to_string(attempt)).c_str());
        EXPECT_EQ(refused->status, 303);
        EXPECT_EQ(refused->get_header_value("Location"), "/user/default.asp?failed=login");
        EXPECT_FALSE(refused->has_header("Set-Cookie"));
    }
    // The five wrong guesses have used up the limit, so even the right password is now turned
    // away.
    const httplib::Result limited = client->Get(gameAddress("ann@example.org", "secret1").c_str());
    EXPECT_EQ(limited->get_header_value("Location"), "/user/default.asp?failed=limited");
    EXPECT_FALSE(limited->has_header("Set-Cookie"));
    // Bob has no account in this test, yet the answer is the same as for a wrong password, so it
    // does not tell which names exist.
    const httplib::Result other =
        postForm("/user/login", openForm("/user/default.asp"), "loginname=bob%40example.org&loginpassword=x");
    EXPECT_EQ(other->get_header_value("Location"), "/user/default.asp?failed=login") << "other accounts still try";
}

TEST_F(AccountPage, LogoutEndsTheSession)
{
    addUser("ann@example.org", "Ann", "secret1");
    const std::string session = sessionOf(client->Get(gameAddress("ann@example.org", "secret1").c_str()));
    // The session cookie is passed in and the form cookie added to it, so the logout request
    // carries both.
    const FormSession account = openForm("/user/default.asp", session);
    // Without a token the logout could fail for a reason that has nothing to do with the session.
    ASSERT_FALSE(account.token.empty());
    const httplib::Result out = postForm("/user/logout", account, "");
    ASSERT_TRUE(out);
    EXPECT_EQ(out->status, 303);
    EXPECT_NE(out->get_header_value("Set-Cookie").find("Max-Age=0"), std::string::npos);
    // Max-Age=0 makes a browser drop the cookie; sending it all the same shows that the session
    // has ended on the server too.
    const httplib::Result after = client->Get("/user/default.asp", {{"Cookie", session}});
    EXPECT_EQ(after->body.find("Name in the competition"), std::string::npos) << "the old cookie opens nothing";
}

namespace
{
class AccountPageBehindAProxy : public AccountPage
{
protected:
    void configure(ServerConfig& config) override { config.trustedProxy = "127.0.0.1"; }
};
}

TEST_F(AccountPageBehindAProxy, TheCookieIsSecureWhenTheProxyWasReachedOverHttps)
{
    addUser("ann@example.org", "Ann", "secret1");
    const httplib::Result secure = client->Get(gameAddress("ann@example.org", "secret1").c_str(),
                                               {{"X-Forwarded-Proto", "https"}, {"X-Forwarded-For", "203.0.113.5"}});
    EXPECT_NE(secure->get_header_value("Set-Cookie").find("; Secure"), std::string::npos);
    // Without the forwarded header the connection counts as plain HTTP, and a Secure cookie would
    // not come back over it.
    const httplib::Result plain = client->Get(gameAddress("ann@example.org", "secret1").c_str());
    EXPECT_EQ(plain->get_header_value("Set-Cookie").find("Secure"), std::string::npos);
}

TEST_F(AccountPage, ForwardedHeadersOfAnUntrustedPeerAreIgnored)
{
    addUser("ann@example.org", "Ann", "secret1");
    // Each guess claims another address. If the server believed the header, these would be five
    // clients with one failure apiece, and the right password below would be let in.
    for (int attempt = 0; attempt < 5; ++attempt)
        client->Get(gameAddress("ann@example.org", "wrong" + std::to_string(attempt)).c_str(),
                    {{"X-Forwarded-For", "203.0.113." + std::to_string(attempt)}});
    const httplib::Result result = client->Get(gameAddress("ann@example.org", "secret1").c_str(),
                                               {{"X-Forwarded-Proto", "https"}, {"X-Forwarded-For", "198.51.100.1"}});
    EXPECT_EQ(result->get_header_value("Location"), "/user/default.asp?failed=limited")
        << "the guesses counted against the real peer, whatever it claimed";
    EXPECT_FALSE(result->has_header("Set-Cookie"));
}
