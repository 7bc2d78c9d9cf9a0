/*
 * Reads the folder from the process's environment; a value too long for the buffer gives an empty
 * path too.
 */
#include "backends/win32/Win32Folders.h"

#include <windows.h>

#include <string>

std::filesystem::path localAppDataFolder()
{
    wchar_t buffer[MAX_PATH + 1];
    const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", buffer, MAX_PATH + 1);
    if (length == 0 || length > MAX_PATH)
        return {};
    return std::filesystem::path(std::wstring(buffer, length));
}
