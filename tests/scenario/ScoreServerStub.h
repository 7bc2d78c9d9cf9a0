#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A score server on 127.0.0.1 for one test: it takes one connection per scripted reply, in
// order, and stops by itself after the last one, when its lifetime is over, or when it goes.
class ScoreServerStub
{
public:
    struct Reply
    {
        // Empty status: the server reads the request and never answers.
        std::string status;
        std::string body;
    };
    struct Request
    {
        std::string head;
        std::string body;
    };

    static Reply answer(std::string body) { return {"200 OK", std::move(body)}; }
    static Reply errorPage(std::string body) { return {"500 Internal Server Error", std::move(body)}; }
    static Reply silence() { return {}; }

    explicit ScoreServerStub(std::vector<Reply> replies, std::chrono::milliseconds lifetime = std::chrono::seconds(20));
    ~ScoreServerStub();
    ScoreServerStub(const ScoreServerStub&) = delete;
    ScoreServerStub& operator=(const ScoreServerStub&) = delete;

    std::uint16_t port() const { return boundPort; }
    std::vector<Request> requests();

    // A port on 127.0.0.1 that refuses every connection.
    static std::uint16_t refusingPort();

private:
    void serve(std::vector<Reply> replies, std::chrono::steady_clock::time_point deadline);
    bool readable(int fd, std::chrono::steady_clock::time_point deadline) const;

    int listener = -1;
    int stopRead = -1;
    int stopWrite = -1;
    std::uint16_t boundPort = 0;
    std::mutex guard;
    std::vector<Request> received;
    std::thread worker;
};
