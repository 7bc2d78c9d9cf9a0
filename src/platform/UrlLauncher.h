#pragma once

#include <string>
#include <vector>

// Starts the programs that show a web address. Each call returns at once, without waiting for
// the browser; true when the program was started.
class UrlLauncher
{
public:
    virtual ~UrlLauncher() = default;
    // Hands the address to the desktop's default handler.
    virtual bool openWithDefaultHandler(const std::string& url) = 0;
    // The browsers to try by name, in order, when the default handler fails.
    virtual std::vector<std::string> fallbackBrowsers() = 0;
    // Starts the named browser with the address as its one argument.
    virtual bool startBrowser(const std::string& browser, const std::string& url) = 0;
};
