/*
 * Tests what the server does around its pages: refusing requests by their headers, cutting off
 * slow or idle clients, limiting connections per address, and adding protective headers to its
 * answers. Most tests share a fixture with very short limits and speak through raw sockets,
 * because a regular HTTP client would not send broken or unfinished requests. Connections bound to
 * different loopback addresses let one process act as many clients. The last test needs no server
 * and checks how client addresses are normalized.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <thread>
#include <vector>

#include "ClientAddress.h"
#include "RawConnection.h"
#include "ServerFixture.h"

namespace
{
using namespace std::chrono_literals;

// Gives the tests a server whose limits are small enough to be reached within seconds. The numbers
// in the tests are chosen against these values, so they have to be changed together.
class HttpLayer : public ServerFixture
{
protected:
    void configure(ServerConfig& config) override
    {
        // Two workers are few enough that a handful of blocked connections would stall the server
        // if each one held a worker.
        config.workers = 2;
        config.limits.headerDeadline = std::chrono::seconds(1);
        config.limits.bodyDeadline = std::chrono::seconds(1);
        config.limits.idleTimeoutSeconds = 1;
        // Also binds the other tests: one that needs more than four connections at once has to
        // spread them over several addresses.
        config.limits.connectionsPerAddress = 4;
        config.limits.sendDeadline = std::chrono::seconds(2);
    }
    // The given address is the client's own end of the connection. A failed connection is reported
    // without ending the test, since GoogleTest's fatal assertions cannot be used in a function
    // that returns a value.
    std::unique_ptr<RawConnection> connectFrom(const char* address)
    {
        auto connection = std::make_unique<RawConnection>(server->port(), address);
        EXPECT_TRUE(connection->connected()) << address;
        return connection;
    }
};

// Returns count different header lines without the blank line that ends a header, so callers can
// add more lines. For 2 it gives X-0 and X-1.
std::string headerLines(int count)
{
    std::string lines;
    for (int i = 0; i < count; ++i)
        lines += "X-" + std::to_string(i) + ": y\r\n";
    return lines;
}
}

// Nearly all of these requests announce a body and then send none. A server that waited for the
// body would run into its deadline instead of answering with the status expected here.
TEST_F(HttpLayer, RefusesBodiesItCannotBoundBeforeReadingThem)
{
    addUser("ann@example.org", "Ann", "secret1");
    // Ends after a complete header line but without the blank line, so each case can add headers
    // of its own.
    const std::string post =
        "POST /r0005.asp HTTP/1.1\r\nHost: scores\r\nContent-Type: application/x-www-form-urlencoded\r\n";
    // The status is compared as a prefix, so "4" accepts any answer of the 400 range. The Host
    // line counts as a header too, which is why 100 generated lines make 101.
    const struct
    {
        const char* what;
        std::string request;
        const char* status;
    } cases[] = {
        {"a body in chunks", post + "Transfer-Encoding: chunked\r\n\r\n", "411"},
        {"chunks beside a length", post + "Transfer-Encoding: chunked\r\nContent-Length: 10\r\n\r\n", "411"},
        {"a gzip body", post + "Content-Encoding: gzip\r\nContent-Length: 20\r\n\r\n", "415"},
        {"a brotli body", post + "Content-Encoding: br\r\nContent-Length: 841\r\n\r\n", "415"},
        {"a length of 1 GiB", post + "Content-Length: 1073741824\r\n\r\n", "413"},
        {"one byte above 16 KiB", post + "Content-Length: 16385\r\n\r\n", "413"},
        {"a length that is no number", post + "Content-Length: 12x\r\n\r\n", "400"},
        {"a post without a length", post + "\r\n", "411"},
        {"101 header lines", "GET / HTTP/1.1\r\nHost: scores\r\n" + headerLines(100) + "\r\n", "431"},
        {"20000 header lines", "GET / HTTP/1.1\r\nHost: scores\r\n" + headerLines(20000) + "\r\n", "4"},
    };
    for (const auto& c : cases)
    {
        RawConnection connection(server->port());
        connection.send(c.request);
        const std::string reply = connection.readUntilClosed(10s);
        EXPECT_EQ(reply.rfind(std::string("HTTP/1.1 ") + c.status, 0), 0u) << c.what << ":\n" << reply.substr(0, 200);
    }
    // Exactly 16 KiB is read and judged (as a form, which it is not).
    RawConnection atLimit(server->port());
    // 16384 is 16 times 1024, one less than the length refused above. Here the body is really
    // sent, and status 400 instead of 413 shows that it got past the size limit.
    atLimit.send(post + "Content-Length: 16384\r\nConnection: close\r\n\r\n" + std::string(16384, 'A'));
    EXPECT_EQ(atLimit.readUntilClosed(10s).rfind("HTTP/1.1 400", 0), 0u);
    EXPECT_TRUE(storedRegistrations().empty());
    // 100 header lines are still fine.
    RawConnection manyHeaders(server->port());
    // Host, 98 generated lines and Connection make exactly 100.
    manyHeaders.send("GET / HTTP/1.1\r\nHost: scores\r\n" + headerLines(98) + "Connection: close\r\n\r\n");
    EXPECT_EQ(manyHeaders.readUntilClosed(10s).rfind("HTTP/1.1 200", 0), 0u);
}

TEST_F(HttpLayer, SlowAndIdleClientsDoNotHoldUpOthers)
{
    // More idle and trickling connections than workers, from addresses of their own.
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 24; ++i)
    {
        const std::string address = "127.0.1." + std::to_string(i + 1);
        slow.push_back(connectFrom(address.c_str()));
        if (i % 2 == 0)
            slow.back()->send("GET / HTTP/1.1\r\nHo");
    }
    const httplib::Result page = client->Get("/competition");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);

    // A client that trickles its header a byte at a time is cut off at the header deadline.
    RawConnection trickling(server->port(), "127.0.2.1");
    // About 470 bytes, sent one at a time with up to 50 ms between them, would take over 20
    // seconds; the header deadline is one second.
    const std::string header = "GET / HTTP/1.1\r\nHost: scores\r\n" + headerLines(50) + "\r\n";
    bool cutOff = false;
    // Either a failed send or a close seen in the pause counts as being cut off, since a closed
    // connection may show itself in both ways.
    for (std::size_t i = 0; i < header.size() && !cutOff; ++i)
        cutOff = !trickling.send(header.substr(i, 1)) || trickling.closedWithin(50ms);
    EXPECT_TRUE(cutOff) << "the whole header was taken";
    // The silent ones are closed too.
    for (const auto& connection : slow)
        EXPECT_TRUE(connection->closedWithin(10s));

    // A kept-alive connection that stays idle is closed after the idle time-out.
    RawConnection keptAlive(server->port(), "127.0.2.2");
    // HTTP/1.1 keeps a connection open unless told otherwise, so the close seen below has to come
    // from the idle time-out.
    keptAlive.send("GET / HTTP/1.1\r\nHost: scores\r\n\r\n");
    EXPECT_NE(keptAlive.readUntil("</html>", 10s).find("HTTP/1.1 200"), std::string::npos);
    EXPECT_TRUE(keptAlive.closedWithin(10s));
}

TEST_F(HttpLayer, LimitsTheConnectionsOfOneAddress)
{
    // Owns the connections, which keeps them open, and so counted, while the fifth one is tried.
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 4; ++i)
        held.push_back(connectFrom("127.0.3.1"));
    // The four are open (the server answers one of them) before the fifth comes.
    held[0]->send("GET / HTTP/1.1\r\nHost: scores\r\n\r\n");
    EXPECT_NE(held[0]->readUntil("</html>", 10s).find("HTTP/1.1 200"), std::string::npos);
    RawConnection fifth(server->port(), "127.0.3.1");
    EXPECT_TRUE(fifth.closedWithin(10s)) << "a fifth connection from the same address";
    RawConnection other(server->port(), "127.0.3.2");
    other.send("GET / HTTP/1.1\r\nHost: scores\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(other.readUntilClosed(10s).rfind("HTTP/1.1 200", 0), 0u) << "another address is served";
}

TEST_F(HttpLayer, AClientThatReadsAnAnswerSlowlyIsCutOffAtTheSendDeadline)
{
    // 64 MiB is far more than socket buffers usually hold, so the server cannot hand over the
    // answer at once and has to keep sending at the reader's pace.
    const std::string large(64 * 1024 * 1024, 'x');
    server->router().add("GET", "/large", [&](const HttpRequest&) {
        HttpResponse response;
        response.headers.add("Content-Type", "application/octet-stream");
        response.body = large;
        return response;
    });
    // A reader that takes 256 KiB every 50 ms: never idle, but the answer would take 13 s.
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(socket, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(server->port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const std::string request = "GET /large HTTP/1.1\r\nHost: scores\r\n\r\n";
    ASSERT_EQ(::send(socket, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
    const auto start = std::chrono::steady_clock::now();
    std::size_t received = 0;
    bool closed = false;
    std::vector<char> buffer(256 * 1024);
    // The minute is just a bound for the test; the send deadline of two seconds should close the
    // connection long before.
    while (!closed && std::chrono::steady_clock::now() - start < 60s)
    {
        // One recv may return less than was asked for, so reading goes on until 256 KiB are taken
        // and only then pauses. That keeps the pace at one such portion per round, which makes 256
        // rounds for the whole answer.
        for (std::size_t taken = 0; taken < buffer.size() && !closed;)
        {
            const ssize_t got = recv(socket, buffer.data(), buffer.size() - taken, 0);
            // 0 means the server closed the connection in order, a negative result that it was
            // broken off; both end the reading.
            closed = got <= 0;
            taken += got > 0 ? static_cast<std::size_t>(got) : 0;
            received += got > 0 ? static_cast<std::size_t>(got) : 0;
        }
        std::this_thread::sleep_for(50ms); // the slow reading under test
    }
    close(socket);
    EXPECT_TRUE(closed) << "still sending after a minute";
    // In two seconds at most some 40 portions are read, about 10 MiB, plus what was still
    // buffered, which leaves a wide margin below the 32 MiB allowed here.
    EXPECT_LT(received, large.size() / 2) << "cut off at the deadline, not at the end";
}

TEST_F(HttpLayer, EveryAnswerIsReadAsItsTypeAndNeverFramed)
{
    // Includes addresses that have nothing to show, because error answers need the headers as
    // well; the status is not checked.
    for (const char* target : {"/", "/healthz", "/replays/1", "/play/", "/no-such-page"})
    {
        const httplib::Result answer = client->Get(target);
        ASSERT_TRUE(answer) << target;
        EXPECT_EQ(answer->get_header_value("X-Content-Type-Options"), "nosniff") << target;
        EXPECT_NE(answer->get_header_value("Content-Security-Policy").find("frame-ancestors 'none'"), std::string::npos)
            << target;
    }
    // This request is refused for its announced length, so the answer does not come from a page's
    // handler and must still carry the header.
    RawConnection refused(server->port());
    refused.send("POST /r0005.asp HTTP/1.1\r\nHost: scores\r\nContent-Length: 1073741824\r\n\r\n");
    const std::string reply = refused.readUntilClosed(10s);
    EXPECT_NE(reply.find("X-Content-Type-Options: nosniff"), std::string::npos) << reply;
}

TEST(ClientAddresses, AreKeptCanonicalAndLimitedByNetwork)
{
    // An IPv4 address written in IPv6 form becomes plain IPv4, so a client has one key either way.
    // IPv6 addresses are limited by their first four groups, the /64 network, since a single
    // client can often use many addresses within it.
    const struct
    {
        const char* text;
        const char* canonical;
        const char* limitKey;
    } cases[] = {
        {"192.0.2.7", "192.0.2.7", "192.0.2.7"},
        {"::ffff:192.0.2.7", "192.0.2.7", "192.0.2.7"},
        {"2001:db8:1:2:3:4:5:6", "2001:db8:1:2:3:4:5:6", "2001:db8:1:2::/64"},
        {"2001:DB8:1:2::ff", "2001:db8:1:2::ff", "2001:db8:1:2::/64"},
        {"not-an-address", "", ""},
        {"192.0.2.7, 10.0.0.1", "", ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(ClientAddress::canonical(c.text), c.canonical) << c.text;
        // Text that is not exactly one address has no canonical form, so there is no key to
        // compare.
        if (*c.canonical)
        {
            EXPECT_EQ(ClientAddress::limitKey(c.canonical), c.limitKey) << c.text;
        }
    }
    // Takes the last entry of the list.
    EXPECT_EQ(ClientAddress::forwardedClient("203.0.113.9, 198.51.100.2"), "198.51.100.2")
        << "the entry the proxy added, not one the client wrote";
    EXPECT_EQ(ClientAddress::forwardedClient(" 2001:db8::1 "), "2001:db8::1");
    EXPECT_EQ(ClientAddress::forwardedClient("evil\r\nX: y"), "");
}
