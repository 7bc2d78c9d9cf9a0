/*
 * Converts between UTF-8 and UTF-16 by calling the Windows conversion twice, first to measure and
 * then to fill a string of exactly that size; a measurement that fails gives an empty string.
 */
#include "backends/win32/Win32Text.h"

#include <windows.h>

std::wstring widenText(const std::string& utf8)
{
    // The conversion treats a length of 0 as an error, so an empty text is answered beforehand.
    if (utf8.empty())
        return {};
    const int length = static_cast<int>(utf8.size());
    const int needed = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(needed > 0 ? needed : 0), L'\0');
    if (needed > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), needed);
    return wide;
}

std::string narrowText(const wchar_t* utf16, std::size_t length)
{
    if (length == 0)
        return {};
    const int count = static_cast<int>(length);
    const int needed = WideCharToMultiByte(CP_UTF8, 0, utf16, count, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(needed > 0 ? needed : 0), '\0');
    if (needed > 0)
        WideCharToMultiByte(CP_UTF8, 0, utf16, count, narrow.data(), needed, nullptr, nullptr);
    return narrow;
}

std::string narrowText(const std::wstring& utf16)
{
    return narrowText(utf16.data(), utf16.size());
}
