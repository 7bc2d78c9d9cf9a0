/*
 * Runs a small HTTP server on a worker thread, which takes connections one after another and uses
 * up one scripted reply for each. Waits for a connection or for request data go through
 * readable(), which also watches a pipe and a deadline, so the destructor can end a wait at once
 * and a forgotten server ends by itself. Received requests are shared with the test thread under a
 * mutex; the descriptors are set before the thread starts and closed after it is joined.
 */
#include "ScoreServerStub.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>

namespace
{
// Binds to port 0, so the system picks a free port, and getsockname reads back which one. The
// socket does not listen yet; that is left to the caller.
int loopbackSocket(std::uint16_t& port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        std::abort();
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

// Header names ignore case, so the search runs on a lower-case copy. The leading line break ties
// the match to the start of a header, and 17 is the length of the whole search text. For
// "Content-Length: 12" strtoul skips the space and gives 12; without the header the body counts as
// empty.
std::size_t declaredLength(const std::string& head)
{
    std::string lower;
    for (char c : head)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t at = lower.find("\r\ncontent-length:");
    return at == std::string::npos ? 0 : std::strtoul(lower.c_str() + at + 17, nullptr, 10);
}

void sendAll(int fd, const std::string& data)
{
    for (std::size_t sent = 0; sent < data.size();)
    {
        // send may take just part of the data, hence the loop. MSG_NOSIGNAL turns a connection
        // closed by the client into an error return; otherwise SIGPIPE could end the whole test
        // process.
        const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += static_cast<std::size_t>(n);
    }
}
}

ScoreServerStub::ScoreServerStub(std::vector<Reply> replies, std::chrono::milliseconds lifetime)
{
    listener = loopbackSocket(boundPort);
    listen(listener, 4);
    int ends[2];
    if (pipe(ends) != 0)
        std::abort();
    stopRead = ends[0];
    stopWrite = ends[1];
    // Started last, as serve() uses the listener and the pipe. The socket already listens, so a
    // client may connect as soon as the constructor returns.
    worker = std::thread(&ScoreServerStub::serve, this, std::move(replies), std::chrono::steady_clock::now() + lifetime);
}

ScoreServerStub::~ScoreServerStub()
{
    // The byte is not read by anyone, so the pipe stays readable and each later readable() call
    // fails too. Closing waits for the join, because the worker may use the descriptors until
    // then.
    const char stop = 1;
    (void)!write(stopWrite, &stop, 1);
    worker.join();
    close(listener);
    close(stopRead);
    close(stopWrite);
}

std::vector<ScoreServerStub::Request> ScoreServerStub::requests()
{
    std::lock_guard<std::mutex> lock(guard);
    return received;
}

std::uint16_t ScoreServerStub::refusingPort()
{
    // Bound but never listening: the port stays ours, and every connection to it is refused.
    static std::uint16_t port = 0;
    static const int keeper = loopbackSocket(port);
    (void)keeper;
    return port;
}

bool ScoreServerStub::readable(int fd, std::chrono::steady_clock::time_point deadline) const
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
        return false;
    pollfd watched[2] = {{fd, POLLIN, 0}, {stopRead, POLLIN, 0}};
    // A hang-up counts as readable so that the following recv sees the end of the connection. A
    // stop request wins over waiting data.
    return poll(watched, 2, static_cast<int>(left.count())) > 0 && (watched[0].revents & (POLLIN | POLLHUP)) &&
           !(watched[1].revents & POLLIN);
}

void ScoreServerStub::serve(std::vector<Reply> replies, std::chrono::steady_clock::time_point deadline)
{
    for (const Reply& reply : replies)
    {
        if (!readable(listener, deadline))
            return;
        const int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            return;
        std::string data;
        char chunk[4096];
        std::size_t headEnd = std::string::npos;
        while (readable(client, deadline))
        {
            const ssize_t n = recv(client, chunk, sizeof chunk, 0);
            if (n <= 0)
                break;
            data.append(chunk, static_cast<std::size_t>(n));
            headEnd = data.find("\r\n\r\n");
            // The head may arrive in pieces, so the search covers all data so far. With headEnd at
            // 100 and a declared length of 20, reading goes on until 124 bytes are there: head,
            // four bytes of blank line, body.
            if (headEnd != std::string::npos && data.size() >= headEnd + 4 + declaredLength(data.substr(0, headEnd)))
                break;
        }
        Request request;
        // A connection that ends before its head is complete is still recorded, as an empty
        // request, so the count matches the connections taken.
        if (headEnd != std::string::npos)
            request = {data.substr(0, headEnd), data.substr(headEnd + 4)};
        {
            // Recorded before the reply goes out, so a client that has its answer will find its
            // request in requests(). The block releases the lock before the sending, which may
            // take time.
            std::lock_guard<std::mutex> lock(guard);
            received.push_back(std::move(request));
        }
        if (reply.status.empty())
        {
            // Silent: hold the connection until the client gives up.
            while (readable(client, deadline) && recv(client, chunk, sizeof chunk, 0) > 0)
            {
            }
        }
        else
            sendAll(client, "HTTP/1.1 " + reply.status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                                std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body);
        close(client);
    }
}
