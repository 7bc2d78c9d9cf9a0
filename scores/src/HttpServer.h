#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "HttpLimits.h"
#include "HttpMessage.h"

struct MHD_Daemon;
struct MHD_Connection;

// The HTTP layer: libmicrohttpd's event loop holds every connection on one thread, so that slow
// and idle clients cost a socket and a little memory, not a worker; complete requests go to a
// pool of workers, whose answers are sent by the event loop. Requests are held to HttpLimits:
// bodies only with a length and within the limit (refused before they are read), header and body
// deadlines, an idle time-out, a connection limit per client address.
class HttpServer
{
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;
    // Called for every answer, the refusals of the layer itself among them, with the seconds
    // from the complete header to the answer.
    using Logger = std::function<void(const HttpRequest&, const HttpResponse&, double seconds)>;

    // trustedProxy: the address of a reverse proxy whose X-Forwarded-For and X-Forwarded-Proto
    // are believed; empty for none.
    HttpServer(HttpLimits limits, unsigned workers, std::string trustedProxy, Handler handler, Logger logger);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds and listens; false when the address cannot be used. Port 0 picks a free one.
    bool bind(const std::string& host, std::uint16_t port);
    std::uint16_t port() const { return boundPort; }
    // Serves until stop(); returns at once when stop() came first. False when serving could not start.
    bool run();
    void stop();

    // libmicrohttpd's callbacks; public only so that the C functions can reach them.
    struct Request;
    struct Watched;
    int answer(MHD_Connection* connection, Request& request, const char* uploadData, std::size_t* uploadSize);
    void connectionStarted(MHD_Connection* connection, void** context);
    void connectionClosed(void* context);
    void requestCompleted(MHD_Connection* connection, Request* request);

private:
    void queue(MHD_Connection* connection, Request& request, const HttpResponse& response);
    void work();
    void sweep();

    const HttpLimits limits;
    const std::string trustedProxy;
    const Handler handler;
    const Logger logger;
    int listening = -1;
    std::uint16_t boundPort = 0;
    MHD_Daemon* daemon = nullptr;

    std::mutex stateLock;
    std::condition_variable stateChanged;
    bool stopping = false;

    std::mutex jobsLock;
    std::condition_variable jobsReady;
    std::deque<std::function<void()>> jobs;
    bool jobsClosed = false;
    unsigned workerCount;
    std::vector<std::thread> workers;

    // Every open connection with the stage it is in, for the deadlines and the per-address count.
    std::mutex watchLock;
    std::unordered_map<Watched*, std::unique_ptr<Watched>> watched;
    std::unordered_map<std::string, unsigned> openPerAddress;
    std::thread sweeper;
};
