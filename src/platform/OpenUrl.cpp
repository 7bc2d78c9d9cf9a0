/*
 * Opens an address through the default handler and, when that does not open it, tries the fallback
 * browsers in order until one starts. Constructing UrlOpening starts the handler; step is then
 * repeated until it returns true, which openUrl does in a blocking loop.
 */
#include "platform/OpenUrl.h"

#include <utility>

#include "platform/Service.h"
#include "platform/SystemClock.h"

namespace
{
// How often a waiting openUrl asks the default handler again.
constexpr std::uint32_t verdictPollMs = 20;
}

UrlOpening::UrlOpening(std::string url) : address(std::move(url))
{
    defaultHandler = Service<UrlLauncher>::get().startDefaultHandler(address);
}

bool UrlOpening::step()
{
    // defaultHandler is empty once a verdict is in, so later calls must end here.
    if (over)
        return true;
    const UrlLauncher::Verdict verdict = defaultHandler->verdict();
    if (verdict == UrlLauncher::Verdict::pending)
        return false;
    defaultHandler.reset();
    over = true;
    if (verdict == UrlLauncher::Verdict::opened)
    {
        wasOpened = true;
        return true;
    }
    UrlLauncher& launcher = Service<UrlLauncher>::get();
    for (const std::string& browser : launcher.fallbackBrowsers())
    {
        if (launcher.startBrowser(browser, address))
        {
            wasOpened = true;
            break;
        }
    }
    // True means finished; wasOpened stays false when no browser started.
    return true;
}

bool openUrl(const std::string& url)
{
    UrlOpening opening(url);
    while (!opening.step())
        Service<SystemClock>::get().sleep(verdictPollMs);
    return opening.opened();
}
