#include "backends/win32/Win32Text.h"

#include <windows.h>

namespace
{
constexpr UINT westernCodePage = 1252;
}

std::wstring widenText(const std::string& windows1252)
{
    if (windows1252.empty())
        return {};
    const int length = static_cast<int>(windows1252.size());
    const int needed = MultiByteToWideChar(westernCodePage, 0, windows1252.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(needed > 0 ? needed : 0), L'\0');
    if (needed > 0)
        MultiByteToWideChar(westernCodePage, 0, windows1252.data(), length, wide.data(), needed);
    return wide;
}

std::string narrowText(const wchar_t* utf16, std::size_t length)
{
    if (length == 0)
        return {};
    const int count = static_cast<int>(length);
    const int needed = WideCharToMultiByte(westernCodePage, 0, utf16, count, nullptr, 0, "?", nullptr);
    std::string narrow(static_cast<std::size_t>(needed > 0 ? needed : 0), '\0');
    if (needed > 0)
        WideCharToMultiByte(westernCodePage, 0, utf16, count, narrow.data(), needed, "?", nullptr);
    return narrow;
}

std::string narrowText(const std::wstring& utf16)
{
    return narrowText(utf16.data(), utf16.size());
}
