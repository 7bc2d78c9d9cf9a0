/*
 * Exercises the web pages in the way the game and a browser use them: redirects, sign-up, the
 * competition table, password mails, invitations and logins. Forms are first opened, which yields
 * cookies and a token, and then posted with both; a post without a matching pair is refused with
 * 403, while bad field values give 400 and used-up limits 429. Mails are checked in the store's
 * outbox. Later tests run behind a trusted proxy, so that one client can appear under many
 * addresses. A final group of checks compares the page texts between languages.
 */
#include <gtest/gtest.h>

#include <set>

#include "PageTexts.h"
#include "ServerFixture.h"

namespace
{
class Pages : public ServerFixture
{
protected:
    // Fixed site addresses let the tests compare redirect targets and the links in mails
    // literally.
    void configure(ServerConfig& config) override
    {
        config.clientSite = "http://client.example/";
        config.makerSite = "http://maker.example/";
        config.publicUrl = "http://scores.example";
    }
    // Sends English unless told otherwise, because the texts searched for in the pages depend on
    // the language header.
    httplib::Result get(const std::string& target, const char* language = "en")
    {
        return client->Get(target.c_str(), {{"Accept-Language", language}});
    }
    // Opens a new form for each sign-up, so every post carries its own cookies and token. The
    // address and name are percent-encoded but the password goes in as it is, so a password
    // containing &, %, + or = would change the form's fields.
    httplib::Result signUp(const std::string& email, const std::string& name, const std::string& password)
    {
        return postForm("/newuser", openForm("/newuser"),
                        "email=" + httplib::detail::encode_query_param(email) +
                            "&name=" + httplib::detail::encode_query_param(name) + "&password=" + password +
                            "&password2=" + password);
    }
};
}

// Both the game number and the button have to be known: 34 with a valid button and 33 with an
// unknown or absent one give 404.
TEST_F(Pages, TheRedirectPageSendsEachButtonToItsPage)
{
    const struct
    {
        const char* query;
        int status;
        const char* location;
    } cases[] = {
        {"gameid=33&button=client", 302, "http://client.example/"},
        {"gameid=33&button=brimlo", 302, "http://maker.example/"},
        {"gameid=33&button=competition", 302, "/competition"},
        {"gameid=33&button=new_user", 302, "/newuser"},
        {"gameid=34&button=client", 404, ""},
        {"gameid=33&button=elsewhere", 404, ""},
        {"gameid=33", 404, ""},
    };
    for (const auto& c : cases)
    {
        const httplib::Result result = get(std::string("/redirect.asp?") + c.query);
        ASSERT_TRUE(result) << c.query;
        EXPECT_EQ(result->status, c.status) << c.query;
        // An absent header reads as an empty string, which is why the 404 cases expect "".
        EXPECT_EQ(result->get_header_value("Location"), c.location) << c.query;
    }
}

// The addresses include /getpass.asp without a mail value, which has to give a page and not an
// error.
TEST_F(Pages, EveryPageTheGameOpensAnswers)
{
    for (const char* target :
         {"/", "/competition", "/newuser", "/getpass.asp?mail=ann@example.org", "/getpass.asp", "/version.asp?gameid=5",
          "/dll/", "/user/default.asp",
          "/sendgamefromgame.asp?computerid=01234567-89AB&gameid=33&from=ann@example.org&to=bob@example.org"})
    {
        const httplib::Result result = get(target);
        ASSERT_TRUE(result) << target;
        EXPECT_EQ(result->status, 200) << target;
        EXPECT_EQ(result->get_header_value("Content-Type"), "text/html; charset=utf-8") << target;
        // The pages must work without scripts, so even an opening script tag fails the test.
        EXPECT_EQ(result->body.find("<script"), std::string::npos) << target;
    }
    const httplib::Result version = get("/version.asp?gameid=5");
    EXPECT_NE(version->body.find("Version 5 of Sandolin"), std::string::npos);
}

TEST_F(Pages, TheCompetitionShowsDisplayNamesEscapedAndNeverAddresses)
{
    // The names go through the sign-up form, which accepts markup and quotes; escaping is the job
    // of the page that shows them.
    ASSERT_EQ(signUp("ann@example.org", "<b>'Ann' & co</b>", "secret1")->status, 200);
    ASSERT_EQ(signUp("bob@example.org", "Bob \"the barman\"", "secret2")->status, 200);
    ASSERT_EQ(post("/r0005.asp", gameForm("ann@example.org", "secret1", 300))->body, "1");
    ASSERT_EQ(post("/r0005.asp", gameForm("bob@example.org", "secret2", 200))->body, "0");

    const std::string page = get("/competition")->body;
    EXPECT_NE(page.find("<td>1</td><td>&lt;b&gt;&#39;Ann&#39; &amp; co&lt;/b&gt;</td><td>300</td>"), std::string::npos)
        << page;
    EXPECT_NE(page.find("<td>2</td><td>Bob &quot;the barman&quot;</td><td>200</td>"), std::string::npos);
    // The whole page is searched, so an unescaped copy of the name outside the table fails too.
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    EXPECT_EQ(page.find("example.org"), std::string::npos);
}

TEST_F(Pages, SignUpRefusesWhatTheGameCouldNotSend)
{
    // The rows share one database and run in order, so a success affects the rows after it: the
    // first takes Ann's address and name, and Käthe's name later blocks the same name in other
    // case. The refused rows for cat and dan must leave nothing behind, since both addresses sign
    // up successfully afterwards. Passwords of 5 and 17 characters are refused. Some literals are
    // split because a hex escape takes in every hex digit that follows: "\xA9" directly before
    // "123" would be read as one escape.
    const struct
    {
        const char* email;
        const char* name;
        const char* password;
        int status;
    } cases[] = {
        {"ann@example.org", "Ann", "secret1", 200},
        {"ANN@example.org", "Ann again", "secret1", 400}, // the same address
        {"annexample.org", "Ann", "secret1", 400},
        {"ann\xC3\xA9@example.org", "Ann", "secret1", 400},
        {"cat@example.org", "", "secret1", 400},
        {"cat@example.org", "   ", "secret1", 400},
        {"cat@example.org", "Cat", "short", 400},
        {"cat@example.org", "Cat", "seventeen-chars-x", 400},
        {"cat@example.org", "Cat",
         "caf\xC3\xA9"
         "123",
         400},
        {"cat@example.org", "K\xC3\xA4the", "secret1", 200},
        {"dan@example.org", "k\xC3\x84THE", "secret1", 400}, // the same name in other case
        {"dan@example.org", "  Ann  ", "secret1", 400},      // trimmed, it is Ann's
        {"dan@example.org", "\xE2\x80\xAE\xE2\x80\xAE\xE2\x80\xAE\xE2\x80\xAE", "secret1", 400}, // only overrides
        {"dan@example.org", "Dan\xE2\x80\xAEnaD", "secret1", 400}, // a right-to-left override
        {"dan@example.org",
         "D\xE2\x80\x8B"
         "an",
         "secret1", 400}, // a zero-width space
        {"dan@example.org",
         "Dan\xC2\xA0"
         "Dan",
         "secret1", 400},                         // a no-break space
        {"dan@example.org", "D", "secret1", 400}, // one character
        {"dan@example.org", "ddddddddddddddddddddddddd", "secret1", 400},
        {"dan@example.org", "dddddddddddddddddddddddd", "secret1", 200},
    };
    for (const auto& c : cases)
        EXPECT_EQ(signUp(c.email, c.name, c.password)->status, c.status) << c.email << " " << c.name;
    // Both passwords are valid by themselves; only their difference causes the refusal.
    const httplib::Result mismatch = postForm("/newuser", openForm("/newuser"),
                                              "email=eve%40example.org&name=Eve&password=secret1&password2=secret2");
    EXPECT_EQ(mismatch->status, 400);
    EXPECT_NE(mismatch->body.find("value=\"eve@example.org\""), std::string::npos) << "what was typed stays";
    // "secret" begins both typed passwords, so this finds either of them.
    EXPECT_EQ(mismatch->body.find("secret"), std::string::npos) << "but never the password";
}

// The values cover a zero byte, bytes that are not valid UTF-8 (%FF and the overlong %E0%80%80),
// broken percent escapes, a field given twice, markup in an address, and numbers that are
// negative, too large or not numbers.
TEST_F(Pages, HostileQueryValuesAreRefused)
{
    for (const char* target :
         {"/getpass.asp?mail=%00ann@example.org", "/getpass.asp?mail=ann%FF@example.org", "/getpass.asp?mail=%E0%80%80",
          "/getpass.asp?mail=%G1", "/getpass.asp?mail=%4", "/getpass.asp?mail=a&mail=b",
          "/getpass.asp?mail=<b>@example.org", "/version.asp?gameid=-1", "/version.asp?gameid=99999999999",
          "/version.asp?gameid=abc", "/sendgamefromgame.asp?computerid=x&gameid=33&from=ann&to=bob@example.org",
          "/redirect.asp?gameid=33&button=client%0d%0aSet-Cookie:x"})
    {
        const httplib::Result result = get(target);
        ASSERT_TRUE(result) << target;
        EXPECT_TRUE(result->status == 400 || result->status == 404) << target << " gave " << result->status;
        // %0d%0a decodes to a line break; if it reached the Location header, the rest of the value
        // would become a header of its own.
        EXPECT_FALSE(result->has_header("Set-Cookie")) << target;
    }
    // 600 letters and the domain make an address of 612 characters, so this checks length alone;
    // the characters themselves are ordinary.
    const httplib::Result overlong = get("/getpass.asp?mail=" + std::string(600, 'a') + "@example.org");
    EXPECT_EQ(overlong->status, 400);
    EXPECT_TRUE(store->outbox().empty());
}

TEST_F(Pages, TheyFollowTheBrowsersLanguage)
{
    // A language without q counts as 1, so de-CH wins over fr at 0.8. Spanish has no texts here,
    // so en at 0.5 wins over de at 0.3. A q that is not a number drops its language, which leaves
    // fr although it has only 0.1. An empty header gives English.
    const struct
    {
        const char* header;
        const char* title;
    } cases[] = {
        {"de-CH, fr;q=0.8", "<title>Bestenliste"},         {"fr-FR,fr;q=0.9,en;q=0.8", "<title>Meilleurs scores"},
        {"es, de;q=0.3, en;q=0.5", "<title>Best scores"},  {"", "<title>Best scores"},
        {"de;q=bad, fr;q=0.1", "<title>Meilleurs scores"},
    };
    for (const auto& c : cases)
        EXPECT_NE(get("/competition", c.header)->body.find(c.title), std::string::npos) << c.header;
}

TEST_F(Pages, MailsGoToTheOutboxOnlyFromAConfirmedForm)
{
    addUser("ann@example.org", "Ann", "secret1");
    const std::string sendPage =
        "/sendgamefromgame.asp?computerid=01234567-89AB&gameid=33&from=ann@example.org&to=bob%40example.org";
    const FormSession invitationForm = openForm(sendPage);
    EXPECT_TRUE(store->outbox().empty()) << "the page the game opens sends nothing by itself";
    // The form was opened with the same values, but the mail is made from the posted fields.
    const httplib::Result invitation = postForm("/sendgamefromgame.asp", invitationForm,
                                                "computerid=01234567-89AB&from=ann%40example.org&to=bob%40example.org");
    EXPECT_NE(invitation->body.find("<td>bob@example.org</td>"), std::string::npos) << invitation->body;
    // These two requests only open the page, for an unknown and a known address; the one mail
    // counted next is the invitation.
    const std::string askForUnknown = get("/getpass.asp?mail=zed@example.org")->body;
    const std::string ask = get("/getpass.asp?mail=ann@example.org")->body;
    EXPECT_EQ(store->outbox().size(), 1u) << "opening the password page queues no mail";
    const FormSession passwordForm = openForm("/getpass.asp?mail=ann@example.org");
    // Both posts use the same form, so the submitted address is the only difference between the
    // two answers.
    const std::string reminderForUnknown = postForm("/getpass.asp", passwordForm, "mail=zed%40example.org")->body;
    const std::string reminder = postForm("/getpass.asp", passwordForm, "mail=ann%40example.org")->body;
    // The first 200 characters of the two pages are compared.
    EXPECT_EQ(reminder.substr(0, 200), reminderForUnknown.substr(0, 200)) << "no hint which addresses play";

    const std::vector<OutboxMail> mails = store->outbox();
    // The invitation and Ann's reset mail: the request for the unknown zed queued none.
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(mails[0].recipient, "bob@example.org");
    EXPECT_EQ(mails[0].subject, "ann@example.org invites you to play Sandolin");
    EXPECT_NE(mails[0].body.find("http://scores.example/dll/"), std::string::npos);
    EXPECT_EQ(mails[1].recipient, "ann@example.org");
    const std::size_t link = mails[1].body.find("http://scores.example/resetpass?token=");
    ASSERT_NE(link, std::string::npos) << mails[1].body;
    // The link up to and including "token=" is 38 characters long, 21 for the site and 17 for the
    // path and query; the token is the 64 characters after it.
    const std::string token = mails[1].body.substr(link + 38, 64);

    // The link sets a new password once.
    const FormSession resetForm = openForm("/resetpass?token=" + token);
    const std::string change = "token=" + token + "&password=newpass1&password2=newpass1";
    EXPECT_EQ(postForm("/resetpass", resetForm, change)->status, 200);
    // The same form token is sent again, so the 400 comes from the used reset token; a refused
    // form token would give 403.
    EXPECT_EQ(postForm("/resetpass", resetForm, change)->status, 400);
    // The game's own login takes the new password, so the reset reaches more than the web pages.
    EXPECT_EQ(post("/r0005.asp", gameForm("ann@example.org", "newpass1", 100))->body, "1");
}

TEST_F(Pages, UsingOneResetLinkEndsEveryOther)
{
    addUser("ann@example.org", "Ann", "secret1");
    const FormSession ask = openForm("/getpass.asp?mail=ann@example.org");
    ASSERT_EQ(postForm("/getpass.asp", ask, "mail=ann%40example.org")->status, 200);
    ASSERT_EQ(postForm("/getpass.asp", ask, "mail=ann%40example.org")->status, 200);
    const std::vector<OutboxMail> mails = store->outbox();
    ASSERT_EQ(mails.size(), 2u);
    std::vector<std::string> tokens;
    // Adds 6, the length of "token=", to reach the 64 characters of the token. The mails are
    // oldest first, so tokens[1] is the newer link.
    for (const OutboxMail& mail : mails)
        tokens.push_back(mail.body.substr(mail.body.find("token=") + 6, 64));
    const FormSession reset = openForm("/resetpass?token=" + tokens[1]);
    EXPECT_EQ(postForm("/resetpass", reset, "token=" + tokens[1] + "&password=newpass1&password2=newpass1")->status,
              200);
    // A different password and a valid form are sent, so nothing but the ended token can explain
    // the refusal.
    EXPECT_EQ(postForm("/resetpass", reset, "token=" + tokens[0] + "&password=newpass2&password2=newpass2")->status,
              400)
        << "the older link ended with the one used";
}

// The fields are valid throughout and only the origin or the token is wrong, so each refusal comes
// from the check on where the post comes from. The posts are sent while the array is built, before
// the loop looks at any result.
TEST_F(Pages, CrossSiteAndTokenlessPostsAreRefused)
{
    addUser("ann@example.org", "Ann", "secret1");
    const FormSession form = openForm("/newuser");
    // A second set of cookies and token; its token is posted with the first form's cookies below.
    const FormSession otherBrowser = openForm("/newuser");
    const std::string fields = "email=bob%40example.org&name=Bob&password=secret2&password2=secret2";
    const struct
    {
        const char* what;
        httplib::Result result;
    } cases[] = {
        {"from another site's page", postForm("/newuser", form, fields, {{"Origin", "http://evil.example"}})},
        {"as the browser marks a cross-site post",
         postForm("/newuser", form, fields, {{"Sec-Fetch-Site", "cross-site"}})},
        {"without a token", post("/newuser", fields)},
        {"with another browser's token", postForm("/newuser", {form.cookies, otherBrowser.token}, fields)},
        {"with a forged token", postForm("/newuser", {form.cookies, "99999999999999.00"}, fields)},
        {"a login", postForm("/user/login", form, "loginname=ann%40example.org&loginpassword=secret1",
                             {{"Origin", "http://evil.example"}})},
        {"a reset mail", postForm("/getpass.asp", form, "mail=ann%40example.org", {{"Sec-Fetch-Site", "cross-site"}})},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(c.result) << c.what;
        EXPECT_EQ(c.result->status, 403) << c.what;
        EXPECT_FALSE(c.result->has_header("Set-Cookie")) << c.what;
    }
    // The status alone would not show a request that was carried out and then refused, so the
    // store is checked as well.
    EXPECT_FALSE(store->findAccount("bob@example.org"));
    EXPECT_TRUE(store->outbox().empty());
    // The counterpart to the cases above: the same form and fields succeed once Origin names the
    // host and port that the client really talks to.
    EXPECT_EQ(
        postForm("/newuser", form, fields, {{"Origin", "http://127.0.0.1:" + std::to_string(server->port())}})->status,
        200)
        << "the same form from this site";
    // The game's account address followed from another site's link logs nobody in.
    const httplib::Result linked = client->Get("/user/default.asp?loginname=ann@example.org&loginpassword=secret1",
                                               {{"Sec-Fetch-Site", "cross-site"}});
    ASSERT_TRUE(linked);
    EXPECT_EQ(linked->status, 200);
    EXPECT_EQ(linked->body.find("Ann"), std::string::npos);
}

TEST_F(Pages, ThePasswordPageSaysUntilWhenLoginsArePaused)
{
    addUser("ann@example.org", "Ann", "secret1");
    // The game hears 3 for all six guesses, so its answer does not show when the pause begins;
    // only the password page tells.
    for (int attempt = 0; attempt < 6; ++attempt)
        EXPECT_EQ(post("/r0005.asp", gameForm("ann@example.org", "guess" + std::to_string(attempt), 100))->body, "3");
    const std::string page = get("/getpass.asp?mail=ann@example.org")->body;
    EXPECT_NE(page.find("Logins for this account are paused until "), std::string::npos) << page;
    EXPECT_NE(page.find(" UTC"), std::string::npos);
    // Bob has no account in this test and no failed logins, so the notice depends on the address
    // asked about.
    EXPECT_EQ(get("/getpass.asp?mail=bob@example.org")->body.find("paused"), std::string::npos);
}

namespace
{
// Names the test client's own address as the trusted proxy, so the server takes the
// X-Forwarded-For value as the caller's address. The base configuration is still applied first, to
// keep the site addresses.
class PagesBehindAProxy : public Pages
{
protected:
    void configure(ServerConfig& config) override
    {
        Pages::configure(config);
        config.trustedProxy = "127.0.0.1";
    }
};
}

TEST_F(PagesBehindAProxy, SignUpsAreLimitedPerAddress)
{
    addUser("ann@example.org", "Ann", "secret1");
    // One form serves all posts here: its token can be used repeatedly, and no limit is spent on
    // opening further forms.
    const FormSession form = openForm("/newuser");
    const auto signUpFrom = [&](const std::string& address, const std::string& email) {
        return postForm("/newuser", form, "email=" + email + "&name=Someone&password=secret1&password2=secret1",
                        {{"X-Forwarded-For", address}})
            ->status;
    };
    // Ten tries that find the address taken (and so cost no hash) use up the address's share.
    for (int attempt = 0; attempt < 10; ++attempt)
        EXPECT_EQ(signUpFrom("2001:db8:5:5::" + std::to_string(attempt + 1), "ann%40example.org"), 400);
    EXPECT_EQ(signUpFrom("2001:db8:5:5::99", "bob%40example.org"), 429) << "the same /64";
    EXPECT_EQ(signUpFrom("198.51.100.1", "bob%40example.org"), 200) << "another address";
}

TEST(PageTexts, EveryKeyHasItsTextInEveryLanguageWithTheSameValues)
{
    // That every key used exists is checked as the server is built (PageTextKey).
    std::set<std::string> keys;
    // Counts the {} places that are filled with values. The search resumes two characters on,
    // after the pair just found, so "{} of {}" gives 2.
    const auto holes = [](const std::string& text) {
        std::size_t count = 0;
        for (std::size_t at = text.find("{}"); at != std::string::npos; at = text.find("{}", at + 2))
            ++count;
        return count;
    };
    for (const PageTextRow& row : pageTextRows)
    {
        // insert reports false for a key that is already in the set, which catches a row entered
        // twice.
        EXPECT_TRUE(keys.insert(row.key).second) << "twice: " << row.key;
        for (const char* text : row.texts)
        {
            // Has to be an ASSERT, because the lines below read through the pointer.
            ASSERT_NE(text, nullptr) << row.key;
            EXPECT_NE(*text, '\0') << row.key;
            // The first language is the yardstick: a translation with fewer or more places than it
            // would lose a value or leave a hole unfilled.
            EXPECT_EQ(holes(text), holes(row.texts[0])) << row.key << ": " << text;
        }
    }
}

TEST_F(PagesBehindAProxy, InvitationsAreLimitedPerRecipient)
{
    const FormSession form =
        openForm("/sendgamefromgame.asp?computerid=C0&gameid=33&from=ann@example.org&to=bob@example.org");
    // Changes the computer, the sender and the network address with each call, so the recipient is
    // the only thing the invitations have in common.
    const auto inviteFrom = [&](int sender) {
        const std::string n = std::to_string(sender);
        return postForm("/sendgamefromgame.asp", form,
                        "computerid=C" + n + "&from=sender" + n + "%40example.org&to=Bob%40example.org",
                        {{"X-Forwarded-For", "198.51.100." + n}})
            ->status;
    };
    // Three senders on three computers at three addresses, each far below its own limits.
    for (int sender = 1; sender <= 3; ++sender)
        EXPECT_EQ(inviteFrom(sender), 200) << sender;
    EXPECT_EQ(inviteFrom(4), 429) << "a fourth mail to the same recipient within a day";
    // The refused fourth invitation must not be queued either.
    EXPECT_EQ(store->outbox().size(), 3u);
}
