#pragma once

#include "platform/UrlLauncher.h"

// Web addresses through ShellExecuteA: the address itself with the "open" verb, and the two
// browsers by name when no handler takes it.
class Win32UrlLauncher : public UrlLauncher
{
public:
    bool openWithDefaultHandler(const std::string& url) override;
    std::vector<std::string> fallbackBrowsers() override;
    bool startBrowser(const std::string& browser, const std::string& url) override;
};
