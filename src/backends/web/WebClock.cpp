#include "backends/web/WebClock.h"

#include <emscripten.h>

#include <cmath>

#include "backends/web/WebPage.h"

WebClock::WebClock() : isVirtual(webPage::clockIsVirtual()) {}

std::uint32_t WebClock::milliseconds()
{
    // The clock is 32 bits wide and wraps, as the program expects.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::floor(webPage::clockNow())));
}

namespace
{
// What a pass of the loop costs on the virtual clock, as on sandolin-sim's.
constexpr std::uint32_t virtualPassMs = 20;
}

// A pass on the virtual clock need not sleep, so the page is given its turn at every pass.
void WebClock::passBegins()
{
    if (!isVirtual)
        return;
    webPage::advanceVirtualClock(virtualPassMs);
    emscripten_sleep(0);
}

void WebClock::sleep(std::uint32_t milliseconds)
{
    if (isVirtual)
    {
        webPage::advanceVirtualClock(milliseconds);
        return;
    }
    emscripten_sleep(milliseconds);
}
