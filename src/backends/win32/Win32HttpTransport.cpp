#include "backends/win32/Win32HttpTransport.h"

#include <algorithm>
#include <vector>

#include <windows.h>
#include <wininet.h>

#include "backends/win32/Win32SystemLibrary.h"

// Only the declarations of wininet.h are used, for the types of the functions looked up by name.
struct Win32HttpTransport::Functions
{
    decltype(&::InternetOpenA) internetOpen = nullptr;
    decltype(&::InternetConnectA) internetConnect = nullptr;
    decltype(&::InternetReadFile) internetReadFile = nullptr;
    // Not called: WinINet without it is an incomplete library, reported as such.
    decltype(&::InternetGetLastResponseInfoA) internetGetLastResponseInfo = nullptr;
    decltype(&::HttpOpenRequestA) httpOpenRequest = nullptr;
    decltype(&::HttpSendRequestA) httpSendRequest = nullptr;
    decltype(&::InternetCloseHandle) internetCloseHandle = nullptr;
    decltype(&::InternetCanonicalizeUrlA) internetCanonicalizeUrl = nullptr;
    decltype(&::HttpQueryInfoA) httpQueryInfo = nullptr;
    decltype(&::InternetSetOptionA) internetSetOption = nullptr;
};

namespace
{
template <class Function>
bool lookUp(HMODULE module, const char* name, Function& function, HttpLibraryMissing& missing,
            const std::string& displayName)
{
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    if (function == nullptr)
        missing = {displayName, name};
    return function != nullptr;
}

HttpFailure failureOf(DWORD error)
{
    switch (error)
    {
    case ERROR_INTERNET_TIMEOUT:
        return HttpFailure::timedOut;
    case ERROR_INTERNET_NAME_NOT_RESOLVED:
        return HttpFailure::nameNotResolved;
    case ERROR_INTERNET_CANNOT_CONNECT:
        return HttpFailure::cannotConnect;
    case ERROR_INTERNET_CONNECTION_ABORTED:
    case ERROR_INTERNET_CONNECTION_RESET:
        return HttpFailure::connectionLost;
    case ERROR_HTTP_INVALID_SERVER_RESPONSE:
        return HttpFailure::badReply;
    default:
        return HttpFailure::other;
    }
}

// One exchange, shared by the thread that carries it out and the caller that waits for it; the
// last of the two to let go frees it. Once the caller has given up and closed the handles, the
// thread starts nothing new.
struct Exchange
{
    Exchange(const Win32HttpTransport::Functions& functions, const HttpRequest& request)
        : functions(functions), request(request)
    {
        InitializeCriticalSection(&lock);
    }
    ~Exchange() { DeleteCriticalSection(&lock); }

    void release()
    {
        if (InterlockedDecrement(&references) == 0)
            delete this;
    }

    // Keeps a new handle unless the caller has given up; false when the exchange is over.
    bool keep(HINTERNET& slot, HINTERNET handle)
    {
        if (handle == nullptr)
        {
            fail();
            return false;
        }
        EnterCriticalSection(&lock);
        const bool going = !abandoned;
        if (going)
            slot = handle;
        LeaveCriticalSection(&lock);
        if (!going)
            functions.internetCloseHandle(handle);
        return going;
    }

    // Right after the call that failed, while its error code is still there.
    void fail() { reply.failure = failureOf(GetLastError()); }

    // Closes the handles, the request first; those of an abandoned exchange are already closed.
    void closeHandles()
    {
        EnterCriticalSection(&lock);
        for (HINTERNET* slot : {&requestHandle, &connection, &root})
        {
            if (*slot != nullptr)
                functions.internetCloseHandle(*slot);
            *slot = nullptr;
        }
        LeaveCriticalSection(&lock);
    }

    bool isAbandoned()
    {
        EnterCriticalSection(&lock);
        const bool over = abandoned;
        LeaveCriticalSection(&lock);
        return over;
    }

    // The caller gives up: the thread starts nothing new, and closes its handles once the call
    // in progress has ended at WinINet's own time-outs. Nobody closes them meanwhile, as WinINet
    // (wine's, at least) may make whoever closes a handle in use wait for that call's end.
    void abandon()
    {
        EnterCriticalSection(&lock);
        abandoned = true;
        LeaveCriticalSection(&lock);
    }

    // Uses its own copies of the handles: the slots belong to whoever closes them.
    void run()
    {
        const HINTERNET session =
            functions.internetOpen(request.userAgent.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
        if (!keep(root, session))
            return;
        // The handles made on this one take over its time-outs.
        DWORD connectTimeout = static_cast<DWORD>(request.timeouts.connectMilliseconds);
        DWORD transferTimeout = static_cast<DWORD>(request.timeouts.exchangeMilliseconds);
        functions.internetSetOption(session, INTERNET_OPTION_CONNECT_TIMEOUT, &connectTimeout, sizeof connectTimeout);
        functions.internetSetOption(session, INTERNET_OPTION_SEND_TIMEOUT, &transferTimeout, sizeof transferTimeout);
        functions.internetSetOption(session, INTERNET_OPTION_RECEIVE_TIMEOUT, &transferTimeout, sizeof transferTimeout);
        const HINTERNET server =
            functions.internetConnect(session, request.host.c_str(), request.port, "", "", INTERNET_SERVICE_HTTP, 0, 0);
        if (!keep(connection, server))
            return;
        const HINTERNET post = functions.httpOpenRequest(server, request.method.c_str(), request.path.c_str(), nullptr,
                                                         nullptr, nullptr, 0, 0);
        if (!keep(requestHandle, post))
            return;
        std::string headers;
        for (const std::string& header : request.headers)
            headers += (headers.empty() ? "" : "\r\n") + header;
        if (isAbandoned() ||
            !functions.httpSendRequest(post, headers.c_str(), static_cast<DWORD>(headers.size()),
                                       const_cast<char*>(request.body.data()), static_cast<DWORD>(request.body.size())))
            return fail();
        DWORD status = 0;
        DWORD size = sizeof status;
        if (functions.httpQueryInfo(post, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr))
            reply.status = static_cast<int>(status);
        char chunk[4096];
        while (reply.body.size() < request.replyLimit && !isAbandoned())
        {
            DWORD read = 0;
            const DWORD wanted = static_cast<DWORD>(std::min(sizeof chunk, request.replyLimit - reply.body.size()));
            if (!functions.internetReadFile(post, chunk, wanted, &read))
            {
                reply.body.clear();
                return fail();
            }
            if (read == 0)
                break;
            reply.body.append(chunk, std::min<DWORD>(read, wanted));
        }
    }

    static DWORD WINAPI thread(void* context)
    {
        auto* exchange = static_cast<Exchange*>(context);
        exchange->run();
        exchange->closeHandles();
        exchange->release();
        return 0;
    }

    const Win32HttpTransport::Functions functions;
    const HttpRequest request;
    HttpReply reply;
    CRITICAL_SECTION lock;
    bool abandoned = false;
    HINTERNET root = nullptr;
    HINTERNET connection = nullptr;
    HINTERNET requestHandle = nullptr;
    LONG references = 2;
};

// True when the exchange's thread ended within the exchange's time-out and before its caller
// gave up on it.
bool waitForExchange(HANDLE worker, const HttpRequest& request)
{
    // How often the caller's giving up is looked at.
    constexpr DWORD abandonedPollMs = 50;
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(request.timeouts.exchangeMilliseconds);
    for (;;)
    {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline || (request.abandoned != nullptr && request.abandoned->load()))
            return false;
        const DWORD slice = static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, abandonedPollMs));
        if (WaitForSingleObject(worker, slice) == WAIT_OBJECT_0)
            return true;
    }
}
}

Win32HttpTransport::Win32HttpTransport(std::string libraryName, std::string displayName)
    : libraryName(std::move(libraryName)), displayName(std::move(displayName))
{
}

Win32HttpTransport::~Win32HttpTransport() = default;

bool Win32HttpTransport::load(HttpLibraryMissing& missing)
{
    if (functions)
        return true;
    HMODULE library = module ? static_cast<HMODULE>(module) : loadSystemLibrary(libraryName.c_str());
    if (library == nullptr)
    {
        missing = {displayName, {}};
        return false;
    }
    module = library;
    auto found = std::make_unique<Functions>();
    // The first function missing is the one reported.
    if (!lookUp(library, "InternetOpenA", found->internetOpen, missing, displayName) ||
        !lookUp(library, "InternetConnectA", found->internetConnect, missing, displayName) ||
        !lookUp(library, "InternetReadFile", found->internetReadFile, missing, displayName) ||
        !lookUp(library, "InternetGetLastResponseInfoA", found->internetGetLastResponseInfo, missing, displayName) ||
        !lookUp(library, "HttpOpenRequestA", found->httpOpenRequest, missing, displayName) ||
        !lookUp(library, "HttpSendRequestA", found->httpSendRequest, missing, displayName) ||
        !lookUp(library, "InternetCloseHandle", found->internetCloseHandle, missing, displayName) ||
        !lookUp(library, "InternetCanonicalizeUrlA", found->internetCanonicalizeUrl, missing, displayName) ||
        !lookUp(library, "HttpQueryInfoA", found->httpQueryInfo, missing, displayName) ||
        !lookUp(library, "InternetSetOptionA", found->internetSetOption, missing, displayName))
        return false;
    // Once every function is found the library stays loaded for the rest of the run.
    functions = std::move(found);
    missing = {};
    return true;
}

HttpReply Win32HttpTransport::exchange(const HttpRequest& request)
{
    HttpReply reply;
    if (!load(reply.missing))
    {
        reply.failure = HttpFailure::libraryMissing;
        return reply;
    }
    auto* shared = new Exchange(*functions, request);
    HANDLE worker = CreateThread(nullptr, 0, &Exchange::thread, shared, 0, nullptr);
    if (worker == nullptr)
    {
        delete shared;
        reply.failure = HttpFailure::other;
        return reply;
    }
    if (waitForExchange(worker, request))
    {
        reply = shared->reply;
    }
    else
    {
        // The thread holds what it uses and frees it itself, so nobody waits for it: the exchange
        // has ended for its caller now.
        shared->abandon();
        reply.failure = HttpFailure::timedOut;
    }
    CloseHandle(worker);
    shared->release();
    return reply;
}

bool Win32HttpTransport::canonicalizeUrl(const std::string& address, std::size_t capacity, std::string& canonical)
{
    if (!functions)
        return false;
    std::vector<char> output(capacity + 1, '\0');
    DWORD length = static_cast<DWORD>(output.size());
    if (!functions->internetCanonicalizeUrl(address.c_str(), output.data(), &length, 0))
        return false;
    canonical.assign(output.data(), length);
    return true;
}
