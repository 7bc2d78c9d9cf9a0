#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdlib>

namespace
{
LoopbackHttpServer::Request recorded(const httplib::Request& request)
{
    LoopbackHttpServer::Request copy;
    copy.head = request.method + " " + request.target + " " + request.version + "\r\n";
    for (const auto& [name, value] : request.headers)
    {
        // cpp-httplib files the peer's and its own address among the headers.
        if (name != "REMOTE_ADDR" && name != "REMOTE_PORT" && name != "LOCAL_ADDR" && name != "LOCAL_PORT")
            copy.head += name + ": " + value + "\r\n";
    }
    copy.body = request.body;
    return copy;
}

// "500 Internal Server Error" is status 500; cpp-httplib gives each status its own words.
int statusOf(const std::string& status)
{
    return std::atoi(status.c_str());
}
}

LoopbackHttpServer::LoopbackHttpServer(std::vector<Reply> replies)
    : server(std::make_unique<httplib::Server>()), scripted(std::move(replies))
{
    // Like a score server that predates replays, it knows no "/replay" and answers 404.
    server->Post("/replay", [this](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard<std::mutex> guard(lock);
        uploads.push_back(recorded(request));
        response.status = 404;
    });
    const auto scriptedReply = [this](const httplib::Request& request, httplib::Response& response) {
        std::unique_lock<std::mutex> guard(lock);
        received.push_back(recorded(request));
        if (nextReply == scripted.size())
        {
            response.status = 503;
            return;
        }
        const Reply reply = scripted[nextReply++];
        if (reply.kind == Reply::Kind::Silent)
        {
            stopping.wait(guard, [this] { return stopped; });
            return;
        }
        guard.unlock();
        response.status = statusOf(reply.status);
        if (reply.pieceSize == 0)
        {
            response.set_content(reply.body, "text/plain");
            return;
        }
        response.set_content_provider(
            reply.body.size(), "text/plain", [reply](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                const std::size_t piece = std::min(reply.pieceSize, reply.body.size() - offset);
                if (offset != 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(30));
                return sink.write(reply.body.data() + offset, piece);
            });
    };
    server->Get(".*", scriptedReply);
    server->Post(".*", scriptedReply);
    const int port = server->bind_to_any_port("127.0.0.1");
    if (port <= 0)
        std::abort();
    boundPort = static_cast<std::uint16_t>(port);
    // The socket listens from here on: connections wait in its queue until the loop takes them.
    worker = std::thread([this] {
        server->listen_after_bind();
        loopEnded = true;
    });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    {
        std::lock_guard<std::mutex> guard(lock);
        stopped = true;
    }
    stopping.notify_all();
    // stop() ends only a loop that is running, so it waits for the loop to have started.
    while (!server->is_running() && !loopEnded)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server->stop();
    worker.join();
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
    static const int keeper = [] {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            std::abort();
        port = ntohs(address.sin_port);
        return fd;
    }();
    (void)keeper;
    return port;
}
