#include "backends/win32/Win32SystemInfo.h"

#include <cstring>
#include <ctime>

#include <windows.h>
#include <objbase.h>

#include "backends/win32/Win32Text.h"
#include "online/SystemDescription.h"

unsigned Win32SystemInfo::processorType()
{
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return info.dwProcessorType;
}

OsVersion Win32SystemInfo::osVersion()
{
    return decodeWindowsVersion(GetVersion());
}

bool Win32SystemInfo::newGuid(std::array<std::uint8_t, 16>& guid)
{
    GUID made{};
    if (CoCreateGuid(&made) != S_OK)
        return false;
    static_assert(sizeof made == 16);
    std::memcpy(guid.data(), &made, sizeof made);
    return true;
}

std::int64_t Win32SystemInfo::calendarSeconds()
{
    return static_cast<std::int64_t>(std::time(nullptr));
}

std::string Win32SystemInfo::programFilePath()
{
    // The wide name, so that a folder outside the ANSI code page keeps its letters; long paths do
    // not fit MAX_PATH, so the buffer grows until the whole path fits.
    std::wstring path(MAX_PATH, L'\0');
    for (;;)
    {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size())
            return narrowText(path.data(), length);
        if (path.size() >= 32768)
            return {};
        path.resize(path.size() * 2);
    }
}
