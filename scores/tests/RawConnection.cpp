#include "RawConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

RawConnection::RawConnection(std::uint16_t port, const char* fromAddress)
{
    socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, fromAddress, &local.sin_addr);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(port);
    inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    if (::bind(socket, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        connect(socket, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0)
    {
        close(socket);
        socket = -1;
    }
}

RawConnection::~RawConnection()
{
    if (socket >= 0)
        close(socket);
}

bool RawConnection::send(const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size())
    {
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE, which
        // would end the test process.
        const ssize_t done = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (done <= 0)
            return false;
        sent += static_cast<std::size_t>(done);
    }
    return true;
}

bool RawConnection::readSome(std::chrono::steady_clock::time_point end)
{
    if (closed || socket < 0)
        return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    // A negative timeout would make poll wait forever, so a passed deadline has to stop here.
    if (left.count() <= 0)
        return false;
    pollfd waiting{socket, POLLIN, 0};
    if (poll(&waiting, 1, static_cast<int>(left.count())) <= 0)
        return false;
    char buffer[4096];
    const ssize_t got = recv(socket, buffer, sizeof buffer, 0);
    // Zero is an orderly close and a negative result an error such as a reset; both count as
    // closed.
    if (got <= 0)
    {
        closed = true;
        return false;
    }
    received.append(buffer, static_cast<std::size_t>(got));
    return true;
}

std::string RawConnection::readUntilClosed(std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (readSome(end))
    {
    }
    return received;
}

bool RawConnection::closedWithin(std::chrono::milliseconds limit)
{
    readUntilClosed(limit);
    return closed;
}

std::string RawConnection::readUntil(const std::string& text, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (received.find(text) == std::string::npos && readSome(end))
    {
    }
    return received;
}
