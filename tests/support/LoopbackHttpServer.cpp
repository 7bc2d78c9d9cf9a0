#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace
{
int boundSocket(std::uint16_t& port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    {
        std::abort();
    }
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

std::size_t contentLength(const std::string& head)
{
    std::string lower;
    for (char c : head)
    {
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const std::size_t at = lower.find("\r\ncontent-length:");
    return at == std::string::npos ? 0 : std::strtoul(lower.c_str() + at + 17, nullptr, 10);
}

void sendAll(int fd, const std::string& data)
{
    std::size_t sent = 0;
    while (sent < data.size())
    {
        const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
        {
            return;
        }
        sent += static_cast<std::size_t>(n);
    }
}
}

LoopbackHttpServer::LoopbackHttpServer(std::vector<Reply> replies)
{
    listener = boundSocket(boundPort);
    listen(listener, 8);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
    {
        std::abort();
    }
    wakeRead = pipeEnds[0];
    wakeWrite = pipeEnds[1];
    worker = std::thread(&LoopbackHttpServer::serve, this, std::move(replies));
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    const char stop = 1;
    (void)!write(wakeWrite, &stop, 1);
    worker.join();
    close(listener);
    close(wakeRead);
    close(wakeWrite);
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::requests()
{
    std::lock_guard<std::mutex> guard(lock);
    return received;
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::replayUploads()
{
    std::lock_guard<std::mutex> guard(lock);
    return uploads;
}

std::uint16_t LoopbackHttpServer::refusingPort()
{
    // A bound socket that never listens keeps the port taken by nobody else, and refuses.
    static std::uint16_t port = 0;
    static const int keeper = boundSocket(port);
    (void)keeper;
    return port;
}

bool LoopbackHttpServer::waitReadable(int fd)
{
    pollfd watched[2] = {{fd, POLLIN, 0}, {wakeRead, POLLIN, 0}};
    int ready = 0;
    do
    {
        ready = poll(watched, 2, -1);
    } while (ready < 0 && errno == EINTR);
    return ready > 0 && (watched[0].revents & (POLLIN | POLLHUP)) && !(watched[1].revents & POLLIN);
}

void LoopbackHttpServer::serve(std::vector<Reply> replies)
{
    // Past the scripted replies it goes on answering uploads until it is destroyed.
    for (std::size_t next = 0;;)
    {
        if (!waitReadable(listener))
        {
            return;
        }
        const int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
        {
            return;
        }
        Request request;
        std::string data;
        char chunk[4096];
        std::size_t headEnd = std::string::npos;
        while (waitReadable(client))
        {
            const ssize_t n = recv(client, chunk, sizeof chunk, 0);
            if (n <= 0)
            {
                break;
            }
            data.append(chunk, static_cast<std::size_t>(n));
            headEnd = data.find("\r\n\r\n");
            if (headEnd != std::string::npos && data.size() >= headEnd + 4 + contentLength(data.substr(0, headEnd)))
            {
                break;
            }
        }
        if (headEnd != std::string::npos)
        {
            request.head = data.substr(0, headEnd);
            request.body = data.substr(headEnd + 4);
        }
        // Like a score server that predates replays, it knows no "/replay" and answers 404.
        if (request.head.rfind("POST /replay", 0) == 0)
        {
            {
                std::lock_guard<std::mutex> guard(lock);
                uploads.push_back(request);
            }
            sendAll(client, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            close(client);
            continue;
        }
        if (next == replies.size())
        {
            close(client);
            continue;
        }
        const Reply& reply = replies[next++];
        {
            std::lock_guard<std::mutex> guard(lock);
            received.push_back(request);
        }
        if (reply.kind == Reply::Kind::Silent)
        {
            while (waitReadable(client) && recv(client, chunk, sizeof chunk, 0) > 0)
            {
            }
        }
        else
        {
            sendAll(client, "HTTP/1.1 " + reply.status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                                std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n");
            const std::size_t piece = reply.pieceSize ? reply.pieceSize : reply.body.size();
            for (std::size_t at = 0; at < reply.body.size(); at += piece)
            {
                sendAll(client, reply.body.substr(at, piece));
                if (reply.pieceSize)
                {
                    std::this_thread::sleep_for(std::chrono::milliseconds(30));
                }
            }
        }
        close(client);
    }
}
