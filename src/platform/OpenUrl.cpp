#include "platform/OpenUrl.h"

#include "platform/MessageBoxHost.h"
#include "platform/Service.h"
#include "platform/UrlLauncher.h"

bool openUrl(const std::string& url)
{
    UrlLauncher& launcher = Service<UrlLauncher>::get();
    if (launcher.openWithDefaultHandler(url))
    {
        return true;
    }
    for (const std::string& browser : launcher.fallbackBrowsers())
    {
        if (launcher.startBrowser(browser, url))
        {
            return true;
        }
    }
    Service<MessageBoxHost>::get().show(nullptr, "Unable to open web browser window", "error", MessageBoxButtons::Ok);
    return false;
}
