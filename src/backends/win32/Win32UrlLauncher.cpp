/*
 * Hands an address to the shell, either as the thing to open or as the parameter of a browser
 * started by name, and reports whether the shell accepted it.
 */
#include "backends/win32/Win32UrlLauncher.h"

#include <windows.h>
#include <shellapi.h>

namespace
{
bool shellOpen(const char* file, const char* parameters)
{
    // ShellExecuteA reports success by a value above 32.
    const auto result =
        reinterpret_cast<INT_PTR>(ShellExecuteA(GetDesktopWindow(), "open", file, parameters, nullptr, SW_SHOWNORMAL));
    return result > 32;
}
}

bool Win32UrlLauncher::openWithDefaultHandler(const std::string& url)
{
    return shellOpen(url.c_str(), nullptr);
}

std::vector<std::string> Win32UrlLauncher::fallbackBrowsers()
{
    // Bare names without a folder; finding the program is left to ShellExecuteA.
    return {"netscape", "iexplore"};
}

bool Win32UrlLauncher::startBrowser(const std::string& browser, const std::string& url)
{
    return shellOpen(browser.c_str(), url.c_str());
}
