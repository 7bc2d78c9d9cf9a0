/*
 * Carries an HTTP exchange through WinINet in steps: a root, a connection on it, a request on
 * that, then sending, the status and the reading of the reply. load() has to succeed first, since
 * the calls for these steps go through the function table without testing it. Failures to open,
 * connect, send or read leave their error code in failureCode, from which lastError() later makes
 * a code and a text. Handles belong to the caller, who returns them through close().
 */
#include "backends/win32/Win32InternetLibrary.h"

#include <vector>

#include <windows.h>
#include <wininet.h>

// Only the declarations of wininet.h are used, for the types of the functions looked up by name.
struct Win32InternetLibrary::Functions
{
    // The pointer types are taken from the header's declarations, so calls through the table are
    // checked and use the right calling convention.
    decltype(&::InternetOpenA) internetOpen = nullptr;
    decltype(&::InternetConnectA) internetConnect = nullptr;
    decltype(&::InternetReadFile) internetReadFile = nullptr;
    decltype(&::InternetGetLastResponseInfoA) internetGetLastResponseInfo = nullptr;
    decltype(&::HttpOpenRequestA) httpOpenRequest = nullptr;
    decltype(&::HttpSendRequestA) httpSendRequest = nullptr;
    decltype(&::InternetCloseHandle) internetCloseHandle = nullptr;
    decltype(&::InternetCanonicalizeUrlA) internetCanonicalizeUrl = nullptr;
    decltype(&::HttpQueryInfoA) httpQueryInfo = nullptr;
};

namespace
{
// Function is deduced from the table's field, so the found address is cast to exactly that field's
// type. missing is written only on failure.
template <class Function>
bool lookUp(HMODULE module, const char* name, Function& function, InternetLibraryMissing& missing,
            const std::string& displayName)
{
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    if (function == nullptr)
        missing = { displayName, name };
    return function != nullptr;
}

HINTERNET internetHandle(InternetHandle handle)
{
    return static_cast<HINTERNET>(static_cast<void*>(handle));
}

// Only the type changes: a null handle stays null, so callers can test the portable handle for
// failure.
InternetHandle portableHandle(HINTERNET handle)
{
    return static_cast<InternetHandle>(handle);
}

// The error texts come with the library's own messages.
constexpr std::size_t errorTextLimit = 127;
}

// Just keeps the names; the library is not touched until load().
Win32InternetLibrary::Win32InternetLibrary(std::string libraryName, std::string displayName)
    : libraryName(std::move(libraryName)), displayName(std::move(displayName))
{
}

// Defined here, where Functions is complete, because unique_ptr needs the whole type to delete it.
Win32InternetLibrary::~Win32InternetLibrary() = default;

bool Win32InternetLibrary::load(InternetLibraryMissing& missing)
{
    if (functions)
        return true;
    // A module kept from an earlier attempt whose lookups failed is used again, so a retry does
    // not load the library a second time.
    HMODULE library = module ? static_cast<HMODULE>(module) : LoadLibraryA(libraryName.c_str());
    if (library == nullptr)
    {
        // An empty function name tells that the library itself could not be loaded.
        missing = { displayName, {} };
        return false;
    }
    module = library;
    // Filled apart from the member, so functions stays null unless all nine lookups succeed and a
    // later load() starts over.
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
        !lookUp(library, "HttpQueryInfoA", found->httpQueryInfo, missing, displayName))
        return false;
    // Once every function is found the library stays loaded for the rest of the run.
    functions = std::move(found);
    missing = {};
    return true;
}

// Has to run straight after the failed call, before another system call on this thread can replace
// the error code.
void Win32InternetLibrary::noteFailure()
{
    failureCode = GetLastError();
}

InternetHandle Win32InternetLibrary::openRoot(const std::string& agent)
{
    // PRECONFIG takes the proxy settings from the system's configuration, so no proxy names are
    // passed.
    HINTERNET root = functions->internetOpen(agent.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (root == nullptr)
        noteFailure();
    return portableHandle(root);
}

InternetHandle Win32InternetLibrary::connect(InternetHandle root, const std::string& host, std::uint16_t port)
{
    HINTERNET connection = functions->internetConnect(internetHandle(root), host.c_str(), port, "", "",
                                                      INTERNET_SERVICE_HTTP, 0, 0);
    if (connection == nullptr)
        noteFailure();
    return portableHandle(connection);
}

InternetHandle Win32InternetLibrary::openRequest(InternetHandle connection, const std::string& verb,
                                                 const std::string& path)
{
    // The null arguments leave the HTTP version, the referrer and the accepted types to WinINet.
    HINTERNET request = functions->httpOpenRequest(internetHandle(connection), verb.c_str(), path.c_str(), nullptr,
                                                   nullptr, nullptr, 0, 0);
    if (request == nullptr)
        noteFailure();
    return portableHandle(request);
}

bool Win32InternetLibrary::sendRequest(InternetHandle request, const std::string& headers, const std::string& body)
{
    // Both lengths are passed explicitly, so the body may contain zero bytes. The cast is needed
    // because WinINet declares the body parameter as non-const.
    const BOOL sent = functions->httpSendRequest(internetHandle(request), headers.c_str(),
                                                 static_cast<DWORD>(headers.size()),
                                                 const_cast<char*>(body.data()), static_cast<DWORD>(body.size()));
    if (!sent)
        noteFailure();
    return sent != FALSE;
}

int Win32InternetLibrary::statusCode(InternetHandle request)
{
    // With HTTP_QUERY_FLAG_NUMBER the status arrives as a DWORD instead of digits, so size must be
    // that of a DWORD. The result 0 means that no status could be had; this failure is not noted
    // for lastError().
    DWORD status = 0;
    DWORD size = sizeof status;
    if (!functions->httpQueryInfo(internetHandle(request), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status,
                                  &size, nullptr))
        return 0;
    return static_cast<int>(status);
}

// Success with bytesRead at 0 marks the end of the reply; a failure also gives 0, so the return
// value has to be tested first.
bool Win32InternetLibrary::read(InternetHandle request, char* buffer, std::size_t capacity, std::size_t& bytesRead)
{
    DWORD read = 0;
    const BOOL done = functions->internetReadFile(internetHandle(request), buffer, static_cast<DWORD>(capacity), &read);
    if (!done)
    {
        noteFailure();
        bytesRead = 0;
        return false;
    }
    bytesRead = read;
    return true;
}

void Win32InternetLibrary::lastError(std::int32_t& code, std::string& text)
{
    // The code is the one noted at the failure, so the calls made below to find a text cannot
    // change it.
    code = static_cast<std::int32_t>(failureCode);
    text.clear();
    if (functions)
    {
        DWORD responseCode = 0;
        std::vector<char> response(8192, '\0');
        DWORD length = static_cast<DWORD>(response.size());
        if (functions->internetGetLastResponseInfo(&responseCode, response.data(), &length) && length > 0)
            text.assign(response.data(), std::min<std::size_t>(length, response.size()));
    }
    // Without a response text the code is looked up in the library's own message table first, then
    // in the system's. WinINet's codes, such as 12007 for an unresolved host name, are found in
    // the former. Inserts are ignored because no arguments are supplied for them.
    if (text.empty() && module)
    {
        char message[512] = {};
        const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_FROM_SYSTEM |
                                                FORMAT_MESSAGE_IGNORE_INSERTS,
                                            module, failureCode, 0, message, sizeof message, nullptr);
        text.assign(message, length);
    }
    // A message of 200 characters, for example, keeps its first 127.
    if (text.size() > errorTextLimit)
        text.resize(errorTextLimit);
}

void Win32InternetLibrary::close(InternetHandle handle)
{
    if (handle && functions)
        functions->internetCloseHandle(internetHandle(handle));
}

bool Win32InternetLibrary::canonicalizeUrl(const std::string& address, std::size_t capacity, std::string& canonical)
{
    // One place more than capacity for the terminating zero: a capacity of 256 gives a buffer of
    // 257. On success length comes back without that zero; on failure canonical is left as it was.
    std::vector<char> output(capacity + 1, '\0');
    DWORD length = static_cast<DWORD>(output.size());
    if (!functions->internetCanonicalizeUrl(address.c_str(), output.data(), &length, 0))
        return false;
    canonical.assign(output.data(), length);
    return true;
}
