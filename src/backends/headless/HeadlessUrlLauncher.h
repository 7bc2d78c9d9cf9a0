#pragma once

#include <string>
#include <vector>

#include "platform/UrlLauncher.h"

// Opens no browser: the default handler takes the address (unless a test makes it refuse, as on
// a machine without a browser), and the addresses taken are kept so that tests and the
// automation tool can report them.
class HeadlessUrlLauncher : public UrlLauncher
{
public:
    bool openWithDefaultHandler(const std::string& url) override;
    std::vector<std::string> fallbackBrowsers() override;
    bool startBrowser(const std::string& browser, const std::string& url) override;

    // The addresses opened since the previous call, in order.
    std::vector<std::string> takeOpened();

    bool refusing = false;

private:
    std::vector<std::string> opened;
};
