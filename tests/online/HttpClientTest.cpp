/*
 * Checks how HttpClient turns a form into a request and a transport's reply into a result code, a
 * text and a body, without any network. The fixture installs a fixed transport as the service that
 * the client reaches, so a test sets the reply, calls a temporary client and then inspects the
 * recorded requests. The client reads the server's address from the shared OnlineConfig, which the
 * fixture copies before each test and puts back afterwards.
 */
#include <gtest/gtest.h>

#include "online/HttpClient.h"
#include "online/OnlineConfig.h"
#include "platform/Service.h"

namespace
{
// A transport that answers every exchange with the reply the test sets and keeps the request.
class FixedTransport : public HttpTransport
{
public:
    // Only libraryMissing makes loading fail. All other failures pass here and come out of
    // exchange, so a test picks the stage that fails by setting a single value.
    bool load(HttpLibraryMissing& missing) override
    {
        missing = reply.missing;
        return reply.failure != HttpFailure::libraryMissing;
    }
    HttpReply exchange(const HttpRequest& request) override
    {
        requests.push_back(request);
        return reply;
    }
    bool canonicalizeUrl(const std::string&, std::size_t, std::string&) override { return false; }

    HttpReply reply;
    std::vector<HttpRequest> requests;
};

class HttpClientTest : public testing::Test
{
protected:
    // The configuration is shared by the whole process, so a host or port set in one test would
    // otherwise reach the next.
    ~HttpClientTest() override { OnlineConfig::current() = saved; }

    OnlineConfig saved = OnlineConfig::current();
    FixedTransport transport;
    // Declared after the transport, so it is destroyed first and the service never outlives the
    // object it refers to.
    ScopedService<HttpTransport> installed{transport};
};

TEST_F(HttpClientTest, PostsTheFormToTheScoreServerWithinTheProgramsTimeOuts)
{
    OnlineConfig::current().scoreServerHost = "scores.example";
    OnlineConfig::current().scoreServerPort = 8080;
    transport.reply.status = 200;
    transport.reply.body = "0\n5";
    InternetResult result;
    std::string reply;
    // Connecting and posting use separate temporary clients, so no state in the client object may
    // be needed between the two calls.
    ASSERT_TRUE(HttpClient().connect(result));
    ASSERT_TRUE(HttpClient().postForm("/r0005.asp", "f1=AB", result, reply));
    EXPECT_EQ(reply, "0\n5");
    // One request in total: connect sends nothing by itself.
    ASSERT_EQ(transport.requests.size(), 1u);
    const HttpRequest& request = transport.requests[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.host, "scores.example");
    EXPECT_EQ(request.port, 8080);
    EXPECT_EQ(request.path, "/r0005.asp");
    EXPECT_EQ(request.userAgent, "SpelHttp");
    EXPECT_EQ(request.headers, std::vector<std::string>{"Content-Type: application/x-www-form-urlencoded"});
    EXPECT_EQ(request.body, "f1=AB");
    EXPECT_EQ(request.replyLimit, HttpClient::replyCapacity);
    EXPECT_EQ(request.timeouts.connectMilliseconds, 10000);
    EXPECT_EQ(request.timeouts.exchangeMilliseconds, 20000);
}

// Every kind of failure records a code outside the score server's answers (-1..3), so that a
// failed registration never looks answered; the missing library is the one exception, -1.
TEST_F(HttpClientTest, EachKindOfFailureRecordsItsCodeAndText)
{
    const struct
    {
        HttpFailure failure;
        int status;
        std::int32_t code;
        const char* text;
    } cases[] = {
        {HttpFailure::timedOut, 0, 12002, "The operation timed out"},
        {HttpFailure::nameNotResolved, 0, 12007, "The server name could not be resolved"},
        {HttpFailure::cannotConnect, 0, 12029, "A connection with the server could not be established"},
        {HttpFailure::connectionLost, 0, 12030, "The connection with the server was terminated"},
        {HttpFailure::badReply, 0, 12152, "The server response could not be parsed"},
        {HttpFailure::other, 0, 12000, "The exchange with the server failed"},
        {HttpFailure::none, 404, 12152, "The server answered with HTTP status 404"},
    };
    for (const auto& c : cases)
    {
        transport.reply.failure = c.failure;
        transport.reply.status = c.status;
        // The body looks like a valid answer and the reply string starts out filled. Both must be
        // gone after a failure, or a caller could take old or rejected text for the server's
        // answer. The last case gets here with no transport failure: the 404 status alone makes
        // the post fail, under the same code as an unreadable reply.
        transport.reply.body = "0";
        InternetResult result;
        std::string reply = "stale";
        EXPECT_FALSE(HttpClient().postForm("/r0005.asp", "", result, reply)) << c.text;
        EXPECT_EQ(result.resultCode, c.code) << c.text;
        EXPECT_EQ(result.resultText, c.text);
        EXPECT_EQ(reply, "");
    }
}

// An empty function name means that the library itself wasn't found; otherwise the text names the
// function first and then the library.
TEST_F(HttpClientTest, AMissingLibraryOrFunctionIsNamed)
{
    const struct
    {
        HttpLibraryMissing missing;
        const char* text;
    } cases[] = {
        {{"WinInet.dll", ""}, "Kunde inte hitta WinInet.dll"},
        {{"WinInet.dll", "HttpSendRequestA"}, "Kunde inte hitta funktionen HttpSendRequestA i WinInet.dll"},
    };
    for (const auto& c : cases)
    {
        transport.reply.failure = HttpFailure::libraryMissing;
        transport.reply.missing = c.missing;
        InternetResult result;
        EXPECT_FALSE(HttpClient().connect(result));
        EXPECT_EQ(result.resultCode, -1);
        EXPECT_EQ(result.resultText, c.text);
    }
    EXPECT_TRUE(transport.requests.empty()) << "nothing is sent without the library";
}

// The body must stay longer than the capacity for this test to mean anything. The transport
// ignores the request's limit and returns all 20000 characters, so the client has to cut the reply
// itself, and it still reports success.
TEST_F(HttpClientTest, AReplyIsKeptUpToItsCapacity)
{
    transport.reply.status = 200;
    transport.reply.body = std::string(20000, '7');
    InternetResult result;
    std::string reply;
    ASSERT_TRUE(HttpClient().postForm("/r0005.asp", "", result, reply));
    EXPECT_EQ(reply.size(), HttpClient::replyCapacity);
}

// The transport refuses, so the client falls back to its input, with the space left unescaped.
TEST_F(HttpClientTest, WithoutCanonicalisationTheAddressStaysAsItIs)
{
    EXPECT_EQ(HttpClient().canonicalizeUrl("http://h.example/a b"), "http://h.example/a b");
}
}
