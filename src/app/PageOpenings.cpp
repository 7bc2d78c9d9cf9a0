/*
 * Steps every queued opening once per pass and drops those that are over, reporting failures with
 * a single message.
 */
#include "app/PageOpenings.h"

#include <algorithm>

#include "ui/PageOpening.h"

void PageOpenings::open(const std::string& url)
{
    pending.push_back(std::make_unique<UrlOpening>(url));
}

bool PageOpenings::carryOn(const void* owner, const StringTable& strings)
{
    bool failed = false;
    // The predicate does the stepping itself; remove_if applies it exactly once to each element.
    const auto over = std::remove_if(pending.begin(), pending.end(), [&](const std::unique_ptr<UrlOpening>& opening) {
        if (!opening->step())
            return false;
        failed = failed || !opening->opened();
        return true;
    });
    pending.erase(over, pending.end());
    // One message for pages that failed together: they failed for the same reason.
    if (failed)
        tellPageNotOpened(owner, strings);
    return failed;
}
