#include <gtest/gtest.h>

#include "ServerFixture.h"

namespace
{
class Pages : public ServerFixture
{
protected:
    void configure(ServerConfig& config) override
    {
        config.clientSite = "http://client.example/";
        config.makerSite = "http://maker.example/";
        config.publicUrl = "http://scores.example";
    }
    httplib::Result get(const std::string& target, const char* language = "en")
    {
        return client->Get(target.c_str(), {{"Accept-Language", language}});
    }
    httplib::Result signUp(const std::string& email, const std::string& name, const std::string& password)
    {
        return post("/newuser", "email=" + httplib::detail::encode_query_param(email) +
                                    "&name=" + httplib::detail::encode_query_param(name) + "&password=" + password +
                                    "&password2=" + password);
    }
};
}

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
        EXPECT_EQ(result->get_header_value("Location"), c.location) << c.query;
    }
}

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
        EXPECT_EQ(result->body.find("<script"), std::string::npos) << target;
    }
    const httplib::Result version = get("/version.asp?gameid=5");
    EXPECT_NE(version->body.find("Version 5 of Sandolin"), std::string::npos);
}

TEST_F(Pages, TheCompetitionShowsDisplayNamesEscapedAndNeverAddresses)
{
    ASSERT_EQ(signUp("ann@example.org", "<script>alert('Ann & co')</script>", "secret1")->status, 200);
    ASSERT_EQ(signUp("bob@example.org", "Bob \"the barman\"", "secret2")->status, 200);
    ASSERT_EQ(post("/r0005.asp", gameForm("ann@example.org", "secret1", 300))->body, "1");
    ASSERT_EQ(post("/r0005.asp", gameForm("bob@example.org", "secret2", 200))->body, "0");

    const std::string page = get("/competition")->body;
    EXPECT_NE(page.find("<td>1</td><td>&lt;script&gt;alert(&#39;Ann &amp; co&#39;)&lt;/script&gt;</td><td>300</td>"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("<td>2</td><td>Bob &quot;the barman&quot;</td><td>200</td>"), std::string::npos);
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_EQ(page.find("example.org"), std::string::npos);
}

TEST_F(Pages, SignUpRefusesWhatTheGameCouldNotSend)
{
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
        {"cat@example.org", "Cat", "caf\xC3\xA9" "123", 400},
        {"cat@example.org", "K\xC3\xA4the", "secret1", 200},
    };
    for (const auto& c : cases)
        EXPECT_EQ(signUp(c.email, c.name, c.password)->status, c.status) << c.email << " " << c.name;
    const httplib::Result mismatch = post("/newuser", "email=dan%40example.org&name=Dan&password=secret1&password2=secret2");
    EXPECT_EQ(mismatch->status, 400);
    EXPECT_NE(mismatch->body.find("value=\"dan@example.org\""), std::string::npos) << "what was typed stays";
    EXPECT_EQ(mismatch->body.find("secret"), std::string::npos) << "but never the password";
}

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
        EXPECT_FALSE(result->has_header("Set-Cookie")) << target;
    }
    const httplib::Result overlong = get("/getpass.asp?mail=" + std::string(600, 'a') + "@example.org");
    EXPECT_EQ(overlong->status, 400);
    EXPECT_TRUE(store->outbox().empty());
}

TEST_F(Pages, TheyFollowTheBrowsersLanguage)
{
    const struct
    {
        const char* header;
        const char* title;
    } cases[] = {
        {"de-CH, fr;q=0.8", "<title>Bestenliste"},
        {"fr-FR,fr;q=0.9,en;q=0.8", "<title>Meilleurs scores"},
        {"es, de;q=0.3, en;q=0.5", "<title>Best scores"},
        {"", "<title>Best scores"},
        {"de;q=bad, fr;q=0.1", "<title>Meilleurs scores"},
    };
    for (const auto& c : cases)
        EXPECT_NE(get("/competition", c.header)->body.find(c.title), std::string::npos) << c.header;
}

TEST_F(Pages, MailsGoToTheOutboxOnly)
{
    addUser("ann@example.org", "Ann", "secret1");
    const httplib::Result invitation =
        get("/sendgamefromgame.asp?computerid=01234567-89AB&gameid=33&from=ann@example.org&to=bob%40example.org");
    EXPECT_NE(invitation->body.find("<td>bob@example.org</td>"), std::string::npos);
    const std::string reminderForUnknown = get("/getpass.asp?mail=zed@example.org")->body;
    const std::string reminder = get("/getpass.asp?mail=ann@example.org")->body;
    EXPECT_EQ(reminder.substr(0, 200), reminderForUnknown.substr(0, 200)) << "no hint which addresses play";

    const std::vector<OutboxMail> mails = store->outbox();
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(mails[0].recipient, "bob@example.org");
    EXPECT_EQ(mails[0].subject, "ann@example.org invites you to play Sandolin");
    EXPECT_NE(mails[0].body.find("http://scores.example/dll/"), std::string::npos);
    EXPECT_EQ(mails[1].recipient, "ann@example.org");
    const std::size_t link = mails[1].body.find("http://scores.example/resetpass?token=");
    ASSERT_NE(link, std::string::npos) << mails[1].body;
    const std::string token = mails[1].body.substr(link + 38, 64);

    // The link sets a new password once.
    const std::string change = "token=" + token + "&password=newpass1&password2=newpass1";
    EXPECT_EQ(post("/resetpass", change)->status, 200);
    EXPECT_EQ(post("/resetpass", change)->status, 400);
    EXPECT_EQ(post("/r0005.asp", gameForm("ann@example.org", "newpass1", 100))->body, "1");
}
