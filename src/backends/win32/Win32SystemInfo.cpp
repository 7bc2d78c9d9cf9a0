#include "backends/win32/Win32SystemInfo.h"

#include <cstring>
#include <ctime>

#include <windows.h>
#include <objbase.h>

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
    // Long paths do not fit MAX_PATH: the buffer grows until the whole path fits.
    std::string path(MAX_PATH, '\0');
    for (;;)
    {
        const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size())
        {
            path.resize(length);
            return path;
        }
        if (path.size() >= 32768)
            return {};
        path.resize(path.size() * 2);
    }
}
