/*
 * Offers a handle-based internet interface on top of libcurl, which is opened at run time. The
 * order is load, openRoot, connect, openRequest, sendRequest, then statusCode and read, with a
 * close for each handle. Connections and requests copy what they need from the handle before them,
 * and only sendRequest touches the network: it blocks for the whole transfer and stores the reply
 * in the request, from which read hands out pieces. connect, openRequest, sendRequest and read
 * record their failures for lastError.
 */
#include "backends/linux/CurlInternetLibrary.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <type_traits>

#include "online/UrlCanonicalizer.h"

namespace
{
// The few names of libcurl's public interface this file uses, with their documented values.
using CurlCode = int;
using CurlOption = int;
using CurlInfo = int;
constexpr CurlCode curleOk = 0;
constexpr CurlCode curleWriteError = 23;
constexpr CurlOption optWriteData = 10001;
constexpr CurlOption optUrl = 10002;
constexpr CurlOption optPostFields = 10015;
constexpr CurlOption optUserAgent = 10018;
constexpr CurlOption optHttpHeader = 10023;
constexpr CurlOption optPost = 47;
constexpr CurlOption optPostFieldSize = 60;
constexpr CurlOption optNoSignal = 99;
constexpr CurlOption optTimeoutMs = 155;
constexpr CurlOption optConnectTimeoutMs = 156;
constexpr CurlOption optWriteFunction = 20011;
constexpr CurlOption optProtocolsStr = 10318;
constexpr CurlInfo infoResponseCode = 0x200000 + 2;

using WriteCallback = std::size_t (*)(char*, std::size_t, std::size_t, void*);

// Stored in each object behind a handle, so that as and close can tell what the handle points to.
enum class Kind { Root, Connection, Request };

// Has no virtual destructor, so an object has to be deleted through its concrete type, as close
// does.
struct Handle
{
    explicit Handle(Kind kind) : kind(kind) {}
    Kind kind;
};

struct Root : Handle
{
    Root() : Handle(Kind::Root) {}
    std::string agent;
};

struct Connection : Handle
{
    Connection() : Handle(Kind::Connection) {}
    std::string agent;
    std::string host;
    std::uint16_t port = 80;
};

struct Request : Handle
{
    Request() : Handle(Kind::Request) {}
    std::string agent;
    std::string url;
    std::string reply;
    bool replyCut = false;
    bool sent = false;
    long status = 0;
    // Stays at or below reply.size(), which keeps the subtraction in read from wrapping.
    std::size_t readPosition = 0;
};

Handle* handleOf(InternetHandle handle)
{
    return reinterpret_cast<Handle*>(handle);
}

// Gives null for a null handle and for one of another kind, so callers make a single check. The
// kind is compared first because the cast is only valid when it matches. This reads the object
// itself, so a closed handle must not be passed.
template <class T>
T* as(InternetHandle handle, Kind kind)
{
    Handle* base = handleOf(handle);
    return base && base->kind == kind ? static_cast<T*>(base) : nullptr;
}

InternetHandle toHandle(Handle* handle)
{
    return reinterpret_cast<InternetHandle>(handle);
}

std::size_t collectReply(char* data, std::size_t size, std::size_t count, void* context)
{
    auto* request = static_cast<Request*>(context);
    const std::size_t bytes = size * count;
    // The reply is kept within replyLimit, so this cannot wrap. With 16000 bytes held, a chunk of
    // 1000 finds room for 384: those are kept, replyCut is set, and the returned 0 ends the
    // transfer as a write error.
    const std::size_t room = CurlInternetLibrary::replyLimit - request->reply.size();
    if (bytes > room)
    {
        request->reply.append(data, room);
        request->replyCut = true;
        return 0; // stops the transfer: the rest would not be read anyway
    }
    request->reply.append(data, bytes);
    return bytes;
}
}

struct CurlInternetLibrary::Functions
{
    void* (*easyInit)();
    CurlCode (*easySetopt)(void*, CurlOption, ...);
    CurlCode (*easyPerform)(void*);
    CurlCode (*easyGetinfo)(void*, CurlInfo, ...);
    void (*easyCleanup)(void*);
    const char* (*easyStrerror)(CurlCode);
    void* (*slistAppend)(void*, const char*);
    void (*slistFreeAll)(void*);
};

CurlInternetLibrary::CurlInternetLibrary(CurlTimeouts timeouts, std::string libraryName)
    : timeouts(timeouts), libraryName(std::move(libraryName))
{
}

// Defined here because unique_ptr needs the complete Functions type to delete it.
CurlInternetLibrary::~CurlInternetLibrary() = default;

bool CurlInternetLibrary::load(InternetLibraryMissing& missing)
{
    if (functions)
    {
        return true;
    }
    if (!module)
    {
        module = dlopen(libraryName.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    if (!module)
    {
        missing = {libraryName, {}};
        return false;
    }
    Functions found{};
    // Stops at the first function that is missing, which is the one reported.
    const auto lookUp = [&](auto& entry, const char* name) {
        if (!missing.function.empty())
        {
            return;
        }
        void* address = dlsym(module, name);
        if (!address)
        {
            missing = {libraryName, name};
            return;
        }
        entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(address);
    };
    // Has to come before the lookups, which do nothing while missing still names a function from
    // an earlier attempt.
    missing = {};
    lookUp(found.easyInit, "curl_easy_init");
    lookUp(found.easySetopt, "curl_easy_setopt");
    lookUp(found.easyPerform, "curl_easy_perform");
    lookUp(found.easyGetinfo, "curl_easy_getinfo");
    lookUp(found.easyCleanup, "curl_easy_cleanup");
    lookUp(found.easyStrerror, "curl_easy_strerror");
    lookUp(found.slistAppend, "curl_slist_append");
    lookUp(found.slistFreeAll, "curl_slist_free_all");
    if (!missing.function.empty())
    {
        return false;
    }
    // Set only when every lookup succeeded, so a non-null functions means that the whole table can
    // be called.
    functions = std::make_unique<Functions>(found);
    return true;
}

std::string CurlInternetLibrary::describe(int curlCode) const
{
    // Needs a loaded library: functions is used unchecked here, and sendRequest tests it before it
    // calls describe.
    const char* text = functions->easyStrerror(curlCode);
    return text ? text : "libcurl error " + std::to_string(curlCode);
}

void CurlInternetLibrary::fail(std::int32_t code, std::string text)
{
    // A later success does not clear these, so lastError only means something after a call has
    // failed.
    lastCode = code;
    lastText = std::move(text);
}

InternetHandle CurlInternetLibrary::openRoot(const std::string& agent)
{
    auto* root = new Root;
    root->agent = agent;
    return toHandle(root);
}

InternetHandle CurlInternetLibrary::connect(InternetHandle rootHandle, const std::string& host, std::uint16_t port)
{
    const Root* root = as<Root>(rootHandle, Kind::Root);
    if (!root || host.empty())
    {
        fail(errorBase + 3, "No server to connect to");
        return nullptr;
    }
    auto* connection = new Connection;
    // Copied, so the connection does not depend on the root staying open.
    connection->agent = root->agent;
    connection->host = host;
    connection->port = port;
    return toHandle(connection);
}

InternetHandle CurlInternetLibrary::openRequest(InternetHandle connectionHandle, const std::string& verb,
                                                const std::string& path)
{
    const Connection* connection = as<Connection>(connectionHandle, Kind::Connection);
    // Only POST is accepted, because sendRequest sets up every transfer as one.
    if (!connection || verb != "POST")
    {
        fail(errorBase + 2, "Cannot open this request");
        return nullptr;
    }
    auto* request = new Request;
    request->agent = connection->agent;
    request->url = "http://" + connection->host + ":" + std::to_string(connection->port) + path;
    return toHandle(request);
}

bool CurlInternetLibrary::sendRequest(InternetHandle requestHandle, const std::string& headers, const std::string& body)
{
    Request* request = as<Request>(requestHandle, Kind::Request);
    if (!functions || !request || request->sent)
    {
        fail(errorBase + 2, "Cannot send this request");
        return false;
    }
    // Set before the transfer, so a request gets one try even if it fails; another try needs a new
    // request handle.
    request->sent = true;
    void* curl = functions->easyInit();
    if (!curl)
    {
        fail(errorBase + 2, describe(2));
        return false;
    }
    void* headerList = nullptr;
    std::istringstream lines(headers);
    std::string line;
    while (std::getline(lines, line))
    {
        // Headers split by CR LF keep a carriage return after getline; it is removed, and the
        // blank line that may end the block is skipped, so that libcurl gets bare header lines.
        if (!line.empty() && line.back() == '\r')
        {
            line.pop_back();
        }
        if (!line.empty())
        {
            headerList = functions->slistAppend(headerList, line.c_str());
        }
    }
    // Without this, libcurl would ask the server for permission before sending a long body.
    headerList = functions->slistAppend(headerList, "Expect:");

    functions->easySetopt(curl, optUrl, request->url.c_str());
    functions->easySetopt(curl, optProtocolsStr, "http");
    functions->easySetopt(curl, optUserAgent, request->agent.c_str());
    functions->easySetopt(curl, optPost, 1L);
    functions->easySetopt(curl, optPostFields, body.data());
    functions->easySetopt(curl, optPostFieldSize, static_cast<long>(body.size()));
    functions->easySetopt(curl, optHttpHeader, headerList);
    functions->easySetopt(curl, optWriteFunction, static_cast<WriteCallback>(collectReply));
    functions->easySetopt(curl, optWriteData, static_cast<void*>(request));
    functions->easySetopt(curl, optNoSignal, 1L);
    functions->easySetopt(curl, optConnectTimeoutMs, timeouts.connectMilliseconds);
    functions->easySetopt(curl, optTimeoutMs, timeouts.totalMilliseconds);

    const CurlCode code = functions->easyPerform(curl);
    long status = 0;
    functions->easyGetinfo(curl, infoResponseCode, &status);
    functions->easyCleanup(curl);
    // libcurl uses the list without copying it, so it is freed only after the transfer.
    functions->slistFreeAll(headerList);

    if (code != curleOk && !(code == curleWriteError && request->replyCut))
    {
        // Drops a partly received reply; a read after this failure succeeds with 0 bytes.
        request->reply.clear();
        // A timeout, libcurl's code 28, is reported as 12028.
        fail(errorBase + code, describe(code));
        return false;
    }
    request->status = status;
    return true;
}

int CurlInternetLibrary::statusCode(InternetHandle requestHandle)
{
    const Request* request = as<Request>(requestHandle, Kind::Request);
    // Also 0 before sending and after a failed transfer, as status is stored only on success.
    return request ? static_cast<int>(request->status) : 0;
}

bool CurlInternetLibrary::read(InternetHandle requestHandle, char* buffer, std::size_t capacity, std::size_t& bytesRead)
{
    bytesRead = 0;
    Request* request = as<Request>(requestHandle, Kind::Request);
    if (!request || !request->sent)
    {
        fail(errorBase + 2, "Nothing to read");
        return false;
    }
    // A reply of 5000 bytes read with a capacity of 4096 gives 4096, then 904, then 0; success
    // with 0 bytes marks the end.
    bytesRead = std::min(capacity, request->reply.size() - request->readPosition);
    std::memcpy(buffer, request->reply.data() + request->readPosition, bytesRead);
    request->readPosition += bytesRead;
    return true;
}

void CurlInternetLibrary::lastError(std::int32_t& code, std::string& text)
{
    code = lastCode;
    text = lastText;
}

void CurlInternetLibrary::close(InternetHandle handle)
{
    Handle* base = handleOf(handle);
    if (!base)
    {
        return;
    }
    switch (base->kind)
    {
    case Kind::Root:
        // Frees just this handle; connections and requests made from it stay open and need their
        // own close.
        delete static_cast<Root*>(base);
        break;
    case Kind::Connection:
        delete static_cast<Connection*>(base);
        break;
    case Kind::Request:
        delete static_cast<Request*>(base);
        break;
    }
}

bool CurlInternetLibrary::canonicalizeUrl(const std::string& address, std::size_t capacity, std::string& canonical)
{
    return canonicalizeWebAddress(address, capacity, canonical);
}
