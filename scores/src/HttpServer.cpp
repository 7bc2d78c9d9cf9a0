/*
 * Joins libmicrohttpd's event loop to a pool of worker threads. The loop creates a Request in
 * rawTarget(), then calls answer() for the header, for the body's pieces and at the body's end,
 * where the connection is suspended and a job queued. A worker runs the handler and resumes the
 * connection, and the next answer() call sends the result. A sweeper thread ends connections that
 * overrun a deadline. Connection records are shared under watchLock, jobs under jobsLock and the
 * stop flag under stateLock. A successful bind() must come before run(), which also does the
 * shutdown after stop().
 */
#include "HttpServer.h"

#include <microhttpd.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include "ClientAddress.h"
#include "UrlQuery.h"

// One record per open connection, made in connectionStarted() and erased in connectionClosed().
// The event loop moves it from stage to stage and the sweeper compares since with the stage's
// deadline, both holding watchLock.
struct HttpServer::Watched
{
    enum class Stage
    {
        AwaitingHeader,
        ReadingBody,
        Answering,
        Sending
    };
    int socket = -1;
    // The key counted in openPerAddress, kept so that closing takes back the same count; empty
    // means the connection is not counted.
    std::string addressKey;
    Stage stage = Stage::AwaitingHeader;
    // Restarted on each stage change except the one to Answering, which has no deadline in
    // sweep().
    std::chrono::steady_clock::time_point since = std::chrono::steady_clock::now();
};

// The state of one request across repeated answer() calls: allocated in rawTarget(), carried as
// libmicrohttpd's request context and deleted in requestCompleted().
struct HttpServer::Request
{
    HttpRequest message;
    bool headerSeen = false;
    bool dispatched = false;
    bool answered = false;
    std::chrono::steady_clock::time_point headerAt;
    std::mutex lock;
    HttpResponse response;
};

namespace
{
using Clock = std::chrono::steady_clock;

HttpServer& serverOf(void* cls)
{
    return *static_cast<HttpServer*>(cls);
}

// The pointer returned here becomes *context in onRequest(). The target is taken here because it
// still has its query and escapes, which the url argument of onRequest() has lost.
void* rawTarget(void*, const char* uri, MHD_Connection*)
{
    auto* request = new HttpServer::Request;
    request->message.target = uri ? uri : "";
    return request;
}

MHD_Result onRequest(void* cls, MHD_Connection* connection, const char*, const char* method, const char*,
                     const char* uploadData, size_t* uploadSize, void** context)
{
    auto* request = static_cast<HttpServer::Request*>(*context);
    if (!request)
        return MHD_NO;
    if (!request->headerSeen)
        request->message.method = method ? method : "";
    return serverOf(cls).answer(connection, *request, uploadData, uploadSize) ? MHD_YES : MHD_NO;
}

void onCompleted(void* cls, MHD_Connection* connection, void** context, MHD_RequestTerminationCode)
{
    auto* request = static_cast<HttpServer::Request*>(*context);
    *context = nullptr;
    serverOf(cls).requestCompleted(connection, request);
}

void onConnection(void* cls, MHD_Connection* connection, void** context, MHD_ConnectionNotificationCode code)
{
    if (code == MHD_CONNECTION_NOTIFY_STARTED)
        serverOf(cls).connectionStarted(connection, context);
    else
        serverOf(cls).connectionClosed(*context);
}

MHD_Result collectHeader(void* cls, MHD_ValueKind, const char* name, const char* value)
{
    static_cast<HttpHeaders*>(cls)->add(name ? name : "", value ? value : "");
    return MHD_YES;
}

// The target's path with its percent-escapes decoded ('+' stays: it means a space only in a query).
std::string pathOf(const std::string& target)
{
    const std::string raw = target.substr(0, target.find('?'));
    std::string path;
    for (std::size_t i = 0; i < raw.size(); ++i)
    {
        // i is below raw.size(), so the subtraction cannot wrap. In "/a%20b" four characters are
        // left at the '%' and "%20" goes to the decoder; in "/a%2" only two are left and the '%'
        // is copied as it is.
        if (raw[i] == '%' && raw.size() - i >= 3)
        {
            const std::optional<std::string> decoded = percentDecode(raw.substr(i, 3));
            if (decoded)
            {
                path += *decoded;
                i += 2;
                continue;
            }
        }
        path += raw[i];
    }
    return path;
}

HttpResponse refusal(int status)
{
    HttpResponse response;
    response.status = status;
    response.headers.add("Content-Type", "text/plain; charset=utf-8");
    response.headers.add("Connection", "close");
    response.body = "request refused\n";
    return response;
}
}

// Zero workers becomes one, as jobs would otherwise never run. The proxy is stored in canonical
// form because answer() compares it as text with the peer's address.
HttpServer::HttpServer(HttpLimits httpLimits, unsigned workerThreads, std::string proxy, Handler requestHandler,
                       Logger requestLogger)
    : limits(httpLimits), trustedProxy(ClientAddress::canonical(proxy)), handler(std::move(requestHandler)),
      logger(std::move(requestLogger)), workerCount(workerThreads == 0 ? 1 : workerThreads)
{
}

HttpServer::~HttpServer()
{
    stop();
    if (listening >= 0)
        close(listening);
}

bool HttpServer::bind(const std::string& host, std::uint16_t port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.empty() ? nullptr : host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return false;
    for (addrinfo* candidate = found; candidate && listening < 0; candidate = candidate->ai_next)
    {
        const int socket =
            ::socket(candidate->ai_family, candidate->ai_socktype | SOCK_CLOEXEC, candidate->ai_protocol);
        if (socket < 0)
            continue;
        const int on = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (::bind(socket, candidate->ai_addr, candidate->ai_addrlen) == 0 && listen(socket, limits.listenBacklog) == 0)
            listening = socket;
        else
            close(socket);
    }
    freeaddrinfo(found);
    if (listening < 0)
        return false;
    // With port 0 the system chose the port in bind(), so it has to be asked which one it was.
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    getsockname(listening, reinterpret_cast<sockaddr*>(&bound), &length);
    boundPort = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                                                  : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    return true;
}

bool HttpServer::run()
{
    {
        std::lock_guard<std::mutex> guard(stateLock);
        if (stopping)
            return true;
        if (listening < 0)
            return false;
    }
    for (unsigned i = 0; i < workerCount; ++i)
        workers.emplace_back([this] { work(); });
    // Suspending connections needs MHD_ALLOW_SUSPEND_RESUME. The memory limit is per connection,
    // by default 16384 + 24576 = 40960 bytes; a larger replay body can still come in, as answer()
    // moves it piece by piece into message.body.
    daemon =
        MHD_start_daemon(MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME, 0, nullptr,
                         nullptr, &onRequest, this, MHD_OPTION_LISTEN_SOCKET, listening, MHD_OPTION_CONNECTION_TIMEOUT,
                         limits.idleTimeoutSeconds, MHD_OPTION_CONNECTION_LIMIT, limits.maximumConnections,
                         MHD_OPTION_CONNECTION_MEMORY_LIMIT, static_cast<size_t>(limits.maximumBody + 24 * 1024),
                         MHD_OPTION_URI_LOG_CALLBACK, &rawTarget, this, MHD_OPTION_NOTIFY_COMPLETED, &onCompleted, this,
                         MHD_OPTION_NOTIFY_CONNECTION, &onConnection, this, MHD_OPTION_END);
    bool started = daemon != nullptr;
    if (started)
    {
        sweeper = std::thread([this] { sweep(); });
        std::unique_lock<std::mutex> guard(stateLock);
        // The predicate is tested before waiting, so a stop() that came during start-up is not
        // missed.
        stateChanged.wait(guard, [this] { return stopping; });
    }
    // Stop taking connections, finish the requests in the workers' hands (each resumes its
    // connection), then close every connection.
    // The listening socket comes back to us; when it does not, the daemon closes it itself.
    if (daemon && MHD_quiesce_daemon(daemon) == MHD_INVALID_SOCKET)
        listening = -1;
    {
        std::lock_guard<std::mutex> guard(jobsLock);
        jobsClosed = true;
    }
    jobsReady.notify_all();
    // The joins wait for the queued jobs, as work() returns only on an empty queue. They come
    // before MHD_stop_daemon() because those jobs still use the daemon's connections.
    for (std::thread& worker : workers)
        worker.join();
    workers.clear();
    if (sweeper.joinable())
        sweeper.join();
    if (daemon)
        MHD_stop_daemon(daemon);
    daemon = nullptr;
    return started;
}

void HttpServer::stop()
{
    {
        std::lock_guard<std::mutex> guard(stateLock);
        stopping = true;
    }
    stateChanged.notify_all();
}

// Runs on the event loop's thread, several times for one request: with the header alone, with
// pieces of the body, then with *uploadSize at 0, and once more after the worker's resume. Setting
// *uploadSize to 0 tells libmicrohttpd that the piece was taken.
int HttpServer::answer(MHD_Connection* connection, Request& request, const char* uploadData, std::size_t* uploadSize)
{
    auto* watch =
        static_cast<Watched*>(MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT)->socket_context);
    if (!request.headerSeen)
    {
        request.headerSeen = true;
        request.headerAt = Clock::now();
        HttpRequest& message = request.message;
        MHD_get_connection_values(connection, MHD_HEADER_KIND, &collectHeader, &message.headers);
        message.path = pathOf(message.target);
        const MHD_ConnectionInfo* peer = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
        const std::string peerAddress = ClientAddress::ofSocket(peer ? peer->client_addr : nullptr);
        message.clientAddress = peerAddress;
        // Forwarded headers count only when the peer itself is the proxy, as any client can send
        // them. Without a usable forwarded address the proxy's own stays.
        if (!trustedProxy.empty() && peerAddress == trustedProxy)
        {
            const std::string forwarded = ClientAddress::forwardedClient(message.header("X-Forwarded-For"));
            if (!forwarded.empty())
                message.clientAddress = forwarded;
            message.overHttps = message.header("X-Forwarded-Proto") == "https";
        }
        {
            std::lock_guard<std::mutex> guard(watchLock);
            if (watch)
            {
                watch->stage = Watched::Stage::ReadingBody;
                watch->since = Clock::now();
            }
        }
        // An answer queued in this first call goes out without waiting for the body; when nothing
        // is queued, returning true lets the body come.
        if (const int status = refusalBeforeBody(message.method, message.path, message.headers, limits))
        {
            queue(connection, request, refusal(status));
            return true;
        }
        return true;
    }
    if (*uploadSize > 0)
    {
        if (request.answered)
        {
            *uploadSize = 0;
            return true;
        }
        // Tested before the append, so the held body never passes the limit: with 16000 bytes held
        // and a limit of 16384, a piece of 1000 is not added.
        if (request.message.body.size() + *uploadSize > limits.maximumBodyFor(request.message.path))
        {
            *uploadSize = 0;
            queue(connection, request, refusal(413));
            return true;
        }
        request.message.body.append(uploadData, *uploadSize);
        *uploadSize = 0;
        return true;
    }
    if (request.answered)
        return true;
    if (!request.dispatched)
    {
        request.dispatched = true;
        {
            std::lock_guard<std::mutex> guard(watchLock);
            if (watch)
                watch->stage = Watched::Stage::Answering;
        }
        // Suspended before the job is handed over, so that the worker's resume cannot come first.
        MHD_suspend_connection(connection);
        {
            std::lock_guard<std::mutex> guard(jobsLock);
            // request is captured by reference: libmicrohttpd does not complete a suspended
            // request, so requestCompleted() cannot delete it before the resume.
            jobs.emplace_back([this, connection, &request] {
                HttpResponse response;
                try
                {
                    response = handler(request.message);
                }
                catch (const std::exception&)
                {
                    // An exception that left the worker's thread would end the process, so a
                    // std::exception from the handler becomes a 500 answer.
                    response = refusal(500);
                }
                {
                    std::lock_guard<std::mutex> guard(request.lock);
                    request.response = std::move(response);
                }
                // Must stay the job's last step, with request.lock already released: once resumed,
                // the event loop may send the answer and delete request.
                MHD_resume_connection(connection);
            });
        }
        jobsReady.notify_one();
        return true;
    }
    HttpResponse response;
    {
        std::lock_guard<std::mutex> guard(request.lock);
        response = std::move(request.response);
    }
    queue(connection, request, response);
    return true;
}

void HttpServer::queue(MHD_Connection* connection, Request& request, const HttpResponse& response)
{
    request.answered = true;
    // The body is copied because response belongs to the caller and may be gone before a slow
    // client has read it all.
    MHD_Response* reply = MHD_create_response_from_buffer(response.body.size(), const_cast<char*>(response.body.data()),
                                                          MHD_RESPMEM_MUST_COPY);
    if (!reply)
        return;
    for (const auto& [name, value] : response.headers.all())
        MHD_add_response_header(reply, name.c_str(), value.c_str());
    // Every answer, refusals among them, is read as the type it names and is never framed by
    // another site; an answer that loads nothing says so unless its route allows more.
    if (!response.headers.has("X-Content-Type-Options"))
        MHD_add_response_header(reply, "X-Content-Type-Options", "nosniff");
    if (!response.headers.has("Content-Security-Policy"))
        MHD_add_response_header(reply, "Content-Security-Policy", "default-src 'none'; frame-ancestors 'none'");
    {
        // From now on the answer has its deadline: a client that reads it slowly lets it go.
        std::lock_guard<std::mutex> guard(watchLock);
        const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
        const auto found = watched.find(info ? static_cast<Watched*>(info->socket_context) : nullptr);
        if (found != watched.end())
        {
            found->second->stage = Watched::Stage::Sending;
            found->second->since = Clock::now();
        }
    }
    MHD_queue_response(connection, static_cast<unsigned>(response.status), reply);
    // Gives up only this function's reference; a queued answer keeps its own until it has been
    // sent.
    MHD_destroy_response(reply);
    // Runs on the event loop's thread, so a slow logger holds up every connection. The time
    // includes the body's arrival and the wait for a worker.
    if (logger)
        logger(request.message, response, std::chrono::duration<double>(Clock::now() - request.headerAt).count());
}

void HttpServer::connectionStarted(MHD_Connection* connection, void** context)
{
    auto watch = std::make_unique<Watched>();
    if (const MHD_ConnectionInfo* fd = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD))
        watch->socket = fd->connect_fd;
    const MHD_ConnectionInfo* peer = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    const std::string address = ClientAddress::ofSocket(peer ? peer->client_addr : nullptr);
    watch->addressKey = address == trustedProxy ? std::string() : ClientAddress::limitKey(address);
    std::lock_guard<std::mutex> guard(watchLock);
    // The count goes up and the record is kept even for a connection over the limit, because
    // connectionClosed() takes the count back. With a limit of 64, the 65th connection raises it
    // to 65 and is shut down.
    if (!watch->addressKey.empty() && ++openPerAddress[watch->addressKey] > limits.connectionsPerAddress &&
        watch->socket >= 0)
        shutdown(watch->socket, SHUT_RDWR);
    *context = watch.get();
    // std::move() is only a cast and the pointer is taken over inside emplace(), so watch.get()
    // still gives the key.
    watched.emplace(watch.get(), std::move(watch));
}

void HttpServer::connectionClosed(void* context)
{
    std::lock_guard<std::mutex> guard(watchLock);
    const auto found = watched.find(static_cast<Watched*>(context));
    if (found == watched.end())
        return;
    if (!found->second->addressKey.empty())
    {
        // Counts that fall to zero are erased, so the map does not grow with every address ever
        // seen.
        const auto count = openPerAddress.find(found->second->addressKey);
        if (count != openPerAddress.end() && --count->second == 0)
            openPerAddress.erase(count);
    }
    watched.erase(found);
}

void HttpServer::requestCompleted(MHD_Connection* connection, Request* request)
{
    delete request;
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    std::lock_guard<std::mutex> guard(watchLock);
    const auto found = watched.find(info ? static_cast<Watched*>(info->socket_context) : nullptr);
    if (found == watched.end())
        return;
    // A kept-alive connection now waits for its next header, and the header deadline starts
    // afresh.
    found->second->stage = Watched::Stage::AwaitingHeader;
    found->second->since = Clock::now();
}

void HttpServer::work()
{
    while (true)
    {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> guard(jobsLock);
            jobsReady.wait(guard, [this] { return jobsClosed || !jobs.empty(); });
            // Closing alone does not end a worker: with jobsClosed set it goes on until the queue
            // is empty.
            if (jobs.empty())
                return;
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        job();
    }
}

// Closes the connections that overrun a deadline: the socket is shut down (never closed here), so
// that the event loop sees the end and closes the connection itself.
void HttpServer::sweep()
{
    std::unique_lock<std::mutex> state(stateLock);
    // A pass takes watchLock while stateLock is held; code that needs both must keep this order or
    // it can deadlock. With a pass about every 250 ms, a connection may outlive its deadline by
    // roughly that much.
    while (!stateChanged.wait_for(state, std::chrono::milliseconds(250), [this] { return stopping; }))
    {
        const Clock::time_point now = Clock::now();
        std::lock_guard<std::mutex> guard(watchLock);
        for (auto& [key, watch] : watched)
        {
            // Answering is left out, so a connection is not cut off while a handler works on its
            // request.
            const bool late =
                (watch->stage == Watched::Stage::AwaitingHeader && now - watch->since > limits.headerDeadline) ||
                (watch->stage == Watched::Stage::ReadingBody && now - watch->since > limits.bodyDeadline) ||
                (watch->stage == Watched::Stage::Sending && now - watch->since > limits.sendDeadline);
            if (late && watch->socket >= 0)
            {
                // An answer cut off is dropped with what the system still holds of it, rather
                // than delivered to the slow reader after all.
                if (watch->stage == Watched::Stage::Sending)
                {
                    const linger abort{1, 0};
                    setsockopt(watch->socket, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
                }
                shutdown(watch->socket, SHUT_RDWR);
                // Keeps later passes from shutting down the same socket again before the event
                // loop has closed it.
                watch->socket = -1;
            }
        }
    }
}
