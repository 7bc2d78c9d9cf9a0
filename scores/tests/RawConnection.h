#pragma once

#include <chrono>
#include <cstdint>
#include <string>

// A TCP connection to a loopback port that sends exactly the bytes a test gives it, for requests
// no well-behaved client library would make.
class RawConnection
{
public:
    explicit RawConnection(std::uint16_t port, const char* fromAddress = "127.0.0.1");
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return socket >= 0; }
    // False when the server has closed the connection.
    bool send(const std::string& bytes);
    // What arrives until the server closes the connection, or until the limit passes.
    std::string readUntilClosed(std::chrono::milliseconds limit);
    // Whether the server closed the connection within the limit.
    bool closedWithin(std::chrono::milliseconds limit);
    // What arrives until text has been seen, or until the limit passes.
    std::string readUntil(const std::string& text, std::chrono::milliseconds limit);

private:
    int socket = -1;
    bool closed = false;
    std::string received;
    bool readSome(std::chrono::steady_clock::time_point end);
};
