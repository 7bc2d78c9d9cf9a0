/*
 * Records addresses in memory, and offers no fallback browsers when the default handler refuses.
 */
#include "backends/headless/HeadlessUrlLauncher.h"

#include <utility>

bool HeadlessUrlLauncher::openWithDefaultHandler(const std::string& url)
{
    if (refusing)
        return false;
    opened.push_back(url);
    return true;
}

std::vector<std::string> HeadlessUrlLauncher::fallbackBrowsers()
{
    return {};
}

bool HeadlessUrlLauncher::startBrowser(const std::string&, const std::string&)
{
    return false;
}

std::vector<std::string> HeadlessUrlLauncher::takeOpened()
{
    // The exchange leaves the list empty, so each opening is reported once.
    return std::exchange(opened, {});
}
