#pragma once

#include <string>
#include <vector>

#include "platform/UrlLauncher.h"

// Opens addresses with xdg-open, or else with a browser by name. Every program is started
// directly with the address as its one argument, never through a shell, so no character of the
// address can run a command.
class LinuxUrlLauncher : public UrlLauncher
{
public:
    bool openWithDefaultHandler(const std::string& url) override;
    // xdg-open, watched without waiting: it has failed when it ends with a non-zero status, and
    // has taken the address when it ends well or is still running after a while.
    std::unique_ptr<PendingLaunch> startDefaultHandler(const std::string& url) override;
    std::vector<std::string> fallbackBrowsers() override;
    bool startBrowser(const std::string& browser, const std::string& url) override;
};
