// sandolin.exe: the game on the Win32 platform.

#include <windows.h>
#include <shellapi.h>

#include <filesystem>
#include <string>

#include "app/Program.h"
#include "backends/win32/Win32Platform.h"
#include "backends/win32/Win32SystemLibrary.h"

namespace
{
std::wstring wideOf(const std::string& utf8)
{
    // The length is passed explicitly, so no terminating NUL is counted; an empty text measures 0
    // and gives an empty string.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
    return wide;
}
}

// "sandolin.exe --replay FILE" shows a recorded game as it was played; Escape ends it.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    restrictLibrarySearchToSystemFolder();
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::filesystem::path replayFile;
    // The count includes the program's own name, so exactly two words must follow it; any other
    // command line starts the game normally.
    const bool watching = arguments != nullptr && count == 3 && std::wstring(arguments[1]) == L"--replay";
    if (watching)
        replayFile = arguments[2];
    // replayFile already holds its own copy of the path, so the whole argument block can be
    // released.
    if (arguments != nullptr)
        LocalFree(arguments);
    // Built before either way of running the program and alive until WinMain returns, though
    // neither function takes it as an argument.
    Win32Platform platform(instance);
    if (!watching)
        return runProgram();
    std::string error;
    const int exitCode = runProgramWatching(replayFile, error);
    if (!error.empty())
        MessageBoxW(nullptr, wideOf(error).c_str(), L"Sandolin", MB_OK | MB_ICONERROR);
    return exitCode;
}
