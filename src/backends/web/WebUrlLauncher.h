#pragma once

#include "platform/UrlLauncher.h"

// Web pages open in a new tab of the browser the game runs in.
class WebUrlLauncher : public UrlLauncher
{
public:
    bool openWithDefaultHandler(const std::string& url) override;
    std::vector<std::string> fallbackBrowsers() override { return {}; }
    bool startBrowser(const std::string&, const std::string&) override { return false; }
};
