#pragma once

#include <memory>
#include <string>
#include <vector>

// Starts the programs that show a web address. Each call returns at once, without waiting for
// the browser; true when the program was started.
class UrlLauncher
{
public:
    enum class Verdict
    {
        pending,
        opened,
        failed,
    };

    // A default handler that was started and may not have answered yet.
    class PendingLaunch
    {
    public:
        virtual ~PendingLaunch() = default;
        // Asked again until it is no longer pending; never waits.
        virtual Verdict verdict() = 0;
    };

    virtual ~UrlLauncher() = default;
    // Hands the address to the desktop's default handler and waits for its answer.
    virtual bool openWithDefaultHandler(const std::string& url) = 0;
    // The same without waiting. Launchers whose handler answers at once keep this one.
    virtual std::unique_ptr<PendingLaunch> startDefaultHandler(const std::string& url);
    // The browsers to try by name, in order, when the default handler fails.
    virtual std::vector<std::string> fallbackBrowsers() = 0;
    // Starts the named browser with the address as its one argument.
    virtual bool startBrowser(const std::string& browser, const std::string& url) = 0;
};
