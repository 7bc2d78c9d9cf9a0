#include "backends/win32/Win32SystemLibrary.h"

#include <string>

namespace
{
using SetDefaultDirectoriesFunction = BOOL(WINAPI*)(DWORD);
}

void restrictLibrarySearchToSystemFolder()
{
    // Looked up, not imported: Windows 7 has it only with update KB2533623.
    HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
    const auto setDefaultDirectories =
        kernel32 ? reinterpret_cast<SetDefaultDirectoriesFunction>(
                       reinterpret_cast<void*>(GetProcAddress(kernel32, "SetDefaultDllDirectories")))
                 : nullptr;
    if (setDefaultDirectories)
        setDefaultDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

HMODULE loadSystemLibrary(const char* name)
{
    HMODULE library = LoadLibraryExA(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (library != nullptr || GetLastError() != ERROR_INVALID_PARAMETER)
        return library;
    // A Windows 7 without the search flags: the library by its full path in the system folder.
    char folder[MAX_PATH];
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    const std::string path = std::string(folder, length) + "\\" + name;
    return LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
