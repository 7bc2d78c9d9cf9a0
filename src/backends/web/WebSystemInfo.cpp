/*
 * Draws all the GUID's bytes from the page and takes the time from the C library.
 */
#include "backends/web/WebSystemInfo.h"

#include <ctime>

#include "backends/web/WebPage.h"

bool WebSystemInfo::newGuid(std::array<std::uint8_t, 16>& guid)
{
    return webPage::randomBytes(guid.data(), guid.size());
}

std::int64_t WebSystemInfo::calendarSeconds()
{
    return static_cast<std::int64_t>(std::time(nullptr));
}
