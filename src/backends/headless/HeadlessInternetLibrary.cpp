/*
 * Reports the library as missing and backs that up with a fixed connection error, while canonical
 * addresses come from the shared routine.
 */
#include "backends/headless/HeadlessInternetLibrary.h"

#include "online/UrlCanonicalizer.h"

namespace
{
// WinINet's "cannot connect", outside the range of the score server's own answers.
constexpr std::int32_t cannotConnect = 12029;
}

bool HeadlessInternetLibrary::load(InternetLibraryMissing& missing)
{
    missing.library = libraryName;
    // The caller's record may hold an earlier name; clearing it leaves only the library reported.
    missing.function.clear();
    return false;
}

bool HeadlessInternetLibrary::read(InternetHandle, char*, std::size_t, std::size_t& bytesRead)
{
    // Set even on failure, so the caller finds no stale count.
    bytesRead = 0;
    return false;
}

void HeadlessInternetLibrary::lastError(std::int32_t& code, std::string& text)
{
    code = cannotConnect;
    text = "no network in a headless run";
}

bool HeadlessInternetLibrary::canonicalizeUrl(const std::string& address, std::size_t capacity, std::string& canonical)
{
    return canonicalizeWebAddress(address, capacity, canonical);
}
