/*
 * Sends one HTTP request per exchange call through libcurl, which is opened at run time rather
 * than linked. exchange calls load itself, so callers need not do so first; the library and its
 * function table are then kept for later calls. An exchange builds a fresh curl handle and header
 * list, lets the callbacks gather the reply and watch for abandonment while the transfer blocks,
 * and releases both before it turns the outcome into a reply or a failure.
 */
#include "backends/linux/CurlHttpTransport.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdint>
#include <type_traits>

#include "online/UrlCanonicalizer.h"

namespace
{
// The few names of libcurl's public interface this file uses, with their documented values.
using CurlCode = int;
using CurlOption = int;
using CurlInfo = int;
constexpr CurlCode curleOk = 0;
constexpr CurlCode curleCouldntResolveProxy = 5;
constexpr CurlCode curleCouldntResolveHost = 6;
constexpr CurlCode curleCouldntConnect = 7;
constexpr CurlCode curleWeirdServerReply = 8;
constexpr CurlCode curleWriteError = 23;
constexpr CurlCode curleOperationTimedOut = 28;
constexpr CurlCode curleGotNothing = 52;
constexpr CurlCode curleSendError = 55;
constexpr CurlCode curleRecvError = 56;
// The option numbers carry libcurl's argument kind: below 10000 a long, from 10000 a pointer, from
// 20000 a function. easySetopt is variadic and cannot convert, so a value has to be passed with
// exactly that type.
constexpr CurlOption optWriteData = 10001;
constexpr CurlOption optUrl = 10002;
constexpr CurlOption optPostFields = 10015;
constexpr CurlOption optUserAgent = 10018;
constexpr CurlOption optHttpHeader = 10023;
constexpr CurlOption optCustomRequest = 10036;
constexpr CurlOption optPost = 47;
constexpr CurlOption optPostFieldSize = 60;
constexpr CurlOption optNoSignal = 99;
constexpr CurlOption optTimeoutMs = 155;
constexpr CurlOption optConnectTimeoutMs = 156;
constexpr CurlOption optWriteFunction = 20011;
constexpr CurlOption optProtocolsStr = 10318;
constexpr CurlOption optNoProgress = 43;
constexpr CurlOption optXferInfoData = 10057;
constexpr CurlOption optXferInfoFunction = 20219;
constexpr CurlInfo infoResponseCode = 0x200000 + 2;

using WriteCallback = std::size_t (*)(char*, std::size_t, std::size_t, void*);
using CurlOffset = std::int64_t;
using ProgressCallback = int (*)(void*, CurlOffset, CurlOffset, CurlOffset, CurlOffset);

// libcurl asks at least once a second, also while it resolves or connects; a non-zero answer ends
// the transfer.
int stopWhenAbandoned(void* context, CurlOffset, CurlOffset, CurlOffset, CurlOffset)
{
    // Atomic, so another thread can set the flag while exchange is blocked in the transfer.
    const auto* abandoned = static_cast<const std::atomic<bool>*>(context);
    return abandoned->load() ? 1 : 0;
}

struct Collected
{
    std::string body;
    std::size_t limit = 0;
    bool cut = false;
};

std::size_t collectReply(char* data, std::size_t size, std::size_t count, void* context)
{
    auto* collected = static_cast<Collected*>(context);
    const std::size_t bytes = size * count;
    // The body is never longer than the limit, so this cannot wrap below zero. With a limit of 10
    // and 8 bytes held, a chunk of 5 finds room for 2: those are kept, cut is set and the transfer
    // ends.
    const std::size_t room = collected->limit - collected->body.size();
    if (bytes > room)
    {
        collected->body.append(data, room);
        collected->cut = true;
        return 0; // stops the transfer: the rest would not be kept anyway
    }
    collected->body.append(data, bytes);
    return bytes;
}

HttpFailure failureOf(CurlCode code)
{
    switch (code)
    {
    case curleCouldntResolveProxy:
    case curleCouldntResolveHost:
        return HttpFailure::nameNotResolved;
    case curleCouldntConnect:
        return HttpFailure::cannotConnect;
    case curleOperationTimedOut:
        return HttpFailure::timedOut;
    case curleGotNothing:
    case curleSendError:
    case curleRecvError:
        return HttpFailure::connectionLost;
    case curleWeirdServerReply:
        return HttpFailure::badReply;
    // Also reached by a transfer that stopWhenAbandoned ended, so abandonment has no failure value
    // of its own.
    default:
        return HttpFailure::other;
    }
}
}

struct CurlHttpTransport::Functions
{
    void* (*easyInit)();
    CurlCode (*easySetopt)(void*, CurlOption, ...);
    CurlCode (*easyPerform)(void*);
    CurlCode (*easyGetinfo)(void*, CurlInfo, ...);
    void (*easyCleanup)(void*);
    void* (*slistAppend)(void*, const char*);
    void (*slistFreeAll)(void*);
};

CurlHttpTransport::CurlHttpTransport(std::string libraryName) : libraryName(std::move(libraryName)) {}

CurlHttpTransport::~CurlHttpTransport() = default;

bool CurlHttpTransport::load(HttpLibraryMissing& missing)
{
    if (functions)
    {
        return true;
    }
    // The module is kept even when a function was missing, so a later call repeats only the
    // lookups; a failed dlopen is tried again.
    if (!module)
    {
        module = dlopen(libraryName.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    if (!module)
    {
        // An empty function name tells the caller that the library itself could not be opened.
        missing = {libraryName, {}};
        return false;
    }
    // Filled on the side, so that functions is set only once the whole table is found.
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
    // lookUp takes a function name in missing for an earlier failure, so what the caller left
    // there has to be cleared first.
    missing = {};
    lookUp(found.easyInit, "curl_easy_init");
    lookUp(found.easySetopt, "curl_easy_setopt");
    lookUp(found.easyPerform, "curl_easy_perform");
    lookUp(found.easyGetinfo, "curl_easy_getinfo");
    lookUp(found.easyCleanup, "curl_easy_cleanup");
    lookUp(found.slistAppend, "curl_slist_append");
    lookUp(found.slistFreeAll, "curl_slist_free_all");
    if (!missing.function.empty())
    {
        return false;
    }
    functions = std::make_unique<Functions>(found);
    return true;
}

HttpReply CurlHttpTransport::exchange(const HttpRequest& request)
{
    HttpReply reply;
    if (!load(reply.missing))
    {
        reply.failure = HttpFailure::libraryMissing;
        return reply;
    }
    void* curl = functions->easyInit();
    if (!curl)
    {
        reply.failure = HttpFailure::other;
        return reply;
    }
    void* headerList = nullptr;
    for (const std::string& header : request.headers)
    {
        headerList = functions->slistAppend(headerList, header.c_str());
    }
    // Without this, libcurl would ask the server for permission before sending a long body.
    headerList = functions->slistAppend(headerList, "Expect:");

    const std::string url = "http://" + request.host + ":" + std::to_string(request.port) + request.path;
    Collected collected;
    collected.limit = request.replyLimit;
    functions->easySetopt(curl, optUrl, url.c_str());
    functions->easySetopt(curl, optProtocolsStr, "http");
    functions->easySetopt(curl, optUserAgent, request.userAgent.c_str());
    functions->easySetopt(curl, optPost, 1L);
    functions->easySetopt(curl, optPostFields, request.body.data());
    // The explicit size lets the body hold zero bytes. libcurl does not copy the body, so it has
    // to stay alive until easyPerform returns.
    functions->easySetopt(curl, optPostFieldSize, static_cast<long>(request.body.size()));
    if (request.method != "POST")
    {
        // Replaces only the verb on the request line; the body still goes out as for a POST.
        functions->easySetopt(curl, optCustomRequest, request.method.c_str());
    }
    functions->easySetopt(curl, optHttpHeader, headerList);
    functions->easySetopt(curl, optWriteFunction, static_cast<WriteCallback>(collectReply));
    functions->easySetopt(curl, optWriteData, static_cast<void*>(&collected));
    // Keeps libcurl from using signals for timeouts, which do not mix well with several threads.
    functions->easySetopt(curl, optNoSignal, 1L);
    functions->easySetopt(curl, optConnectTimeoutMs, request.timeouts.connectMilliseconds);
    functions->easySetopt(curl, optTimeoutMs, request.timeouts.exchangeMilliseconds);
    if (request.abandoned != nullptr)
    {
        functions->easySetopt(curl, optXferInfoFunction, static_cast<ProgressCallback>(stopWhenAbandoned));
        functions->easySetopt(curl, optXferInfoData, const_cast<void*>(static_cast<const void*>(request.abandoned)));
        // Progress calls are off by default, so without this the abandoned flag would not be
        // looked at.
        functions->easySetopt(curl, optNoProgress, 0L);
    }

    const CurlCode code = functions->easyPerform(curl);
    long status = 0;
    functions->easyGetinfo(curl, infoResponseCode, &status);
    functions->easyCleanup(curl);
    functions->slistFreeAll(headerList);

    // A reply cut at the limit ends as a write error but counts as success, with the body kept so
    // far.
    if (code != curleOk && !(code == curleWriteError && collected.cut))
    {
        reply.failure = failureOf(code);
        return reply;
    }
    // A status such as 404 is no failure here; it is handed on with its body.
    reply.status = static_cast<int>(status);
    reply.body = std::move(collected.body);
    return reply;
}

bool CurlHttpTransport::canonicalizeUrl(const std::string& address, std::size_t capacity, std::string& canonical)
{
    return canonicalizeWebAddress(address, capacity, canonical);
}
