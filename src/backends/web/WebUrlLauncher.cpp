/*
 * Leaves the opening to the page and returns its answer unchanged.
 */
#include "backends/web/WebUrlLauncher.h"

#include "backends/web/WebPage.h"

bool WebUrlLauncher::openWithDefaultHandler(const std::string& url)
{
    return webPage::openInNewTab(url);
}
