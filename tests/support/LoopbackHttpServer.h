#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib
{
class Server;
}

// A tiny HTTP server on 127.0.0.1 for tests, on cpp-httplib's server: it answers one request per
// scripted reply, in order, and any further one with 503 (each counted among the requests). It
// waits for the program under test however long that takes (a sanitized build on a loaded
// machine is slow) and stops when it is destroyed. Like a score server older than replays, it
// answers every upload to "/replay" with 404, beside the scripted replies.
class LoopbackHttpServer
{
public:
    struct Reply
    {
        enum class Kind
        {
            Answer,
            Silent
        };
        Kind kind = Kind::Answer;
        std::string status = "200 OK";
        std::string body;
        // When set, the body goes out in pieces of this size with a pause between them, as a
        // slow network delivers it.
        std::size_t pieceSize = 0;
    };

    struct Request
    {
        std::string head; // request line and header lines, each ending in CR LF
        std::string body;
    };

    static Reply answer(std::string body) { return {Reply::Kind::Answer, "200 OK", std::move(body), 0}; }
    static Reply errorPage(std::string body)
    {
        return {Reply::Kind::Answer, "500 Internal Server Error", std::move(body), 0};
    }
    static Reply silent() { return {Reply::Kind::Silent, {}, {}, 0}; }

    explicit LoopbackHttpServer(std::vector<Reply> replies);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    std::uint16_t port() const { return boundPort; }
    // The requests received so far, uploads to "/replay" aside.
    std::vector<Request> requests();
    // The replay uploads received so far.
    std::vector<Request> replayUploads();

    // A port on 127.0.0.1 where nothing listens: connections to it are refused.
    static std::uint16_t refusingPort();

private:
    std::unique_ptr<httplib::Server> server;
    std::uint16_t boundPort = 0;
    std::vector<Reply> scripted;
    std::size_t nextReply = 0;
    std::mutex lock;
    // A silent reply holds its request until the server is destroyed.
    std::condition_variable stopping;
    bool stopped = false;
    std::vector<Request> received;
    std::vector<Request> uploads;
    std::atomic<bool> loopEnded{false};
    std::thread worker;
};
