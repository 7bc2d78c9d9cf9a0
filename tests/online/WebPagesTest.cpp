/*
 * Checks the addresses that the send-game and account pages hand to the browser. Each test opens a
 * page and then takes the recorded addresses from the fixture's browser, which also empties the
 * record for the next step. User text is escaped as a query value while the address is built,
 * before the transport's library has any part in it.
 */
#include <gtest/gtest.h>

#include "OnlineFixture.h"
#include "online/WebPages.h"

namespace
{
class WebPagesTest : public OnlineFixture
{
protected:
    // The base fixture is constructed first, so the host name set here is the one in force when
    // the test body runs.
    WebPagesTest() { OnlineConfig::current().makerWebHost = "www.maker.example"; }
};

TEST_F(WebPagesTest, SendGamePageCarriesIdentifierGameAndBothAddresses)
{
    openSendGamePage(33, "anna@example.org", "bo b@example.org");
    const std::string id = computerIdText();
    EXPECT_NE(computerId(), ComputerId{});
    EXPECT_EQ(browser.takeOpened(),
              std::vector<std::string>{"http://www.maker.example/sendgamefromgame.asp?computerid=" + id +
                                       "&gameid=33&from=anna@example.org&to=bo%20b@example.org"});

    openSendGamePage(33, "", "");
    const std::vector<std::string> opened = browser.takeOpened();
    // One address, not two, shows that the earlier call took the first page out of the record.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].ends_with("&gameid=33&from=&to="));
}

TEST_F(WebPagesTest, AccountPageLogsInAndEndsWithShowable)
{
    openAccountPage(33, "anna@example.org", "pass word");
    EXPECT_EQ(browser.takeOpened(),
              std::vector<std::string>{"http://www.maker.example/user/default.asp?computerid=" + computerIdText() +
                                       "&gameid=33&loginname=anna@example.org&loginpassword=pass%20word&showable=1"});
}

TEST_F(WebPagesTest, WithoutTheInternetLibraryTheAddressOpensAsBuilt)
{
    // No library of this name can be loaded, yet the page must still open. The space is already
    // "%20" here, so that escape does not depend on the library.
    CurlHttpTransport missing("libcurl-missing.so.4");
    ScopedService<HttpTransport> installed{missing};
    openSendGamePage(33, "anna@example.org", "bo b@example.org");
    const std::vector<std::string> opened = browser.takeOpened();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].ends_with("&to=bo%20b@example.org"));
}

// What the user types stays one value: "&", "#", "+" and "%" cannot add or cut query fields.
TEST_F(WebPagesTest, UserTextCannotChangeTheQuery)
{
    openSendGamePage(33, "ann+1@example.org&to=x@y.example", "bob@example.org#top");
    openAccountPage(33, "ann", "a&b#c+d%e");
    const std::vector<std::string> opened = browser.takeOpened();
    ASSERT_EQ(opened.size(), 2u);
    // The typed "&to=" turns into "%26to%3D" and stays inside the sender's value, while "@" is
    // left readable.
    EXPECT_TRUE(opened[0].ends_with("&from=ann%2B1@example.org%26to%3Dx@y.example&to=bob@example.org%23top"))
        << opened[0];
    EXPECT_TRUE(opened[1].ends_with("&loginname=ann&loginpassword=a%26b%23c%2Bd%25e&showable=1")) << opened[1];
}
}
