#pragma once

#include <memory>
#include <string>

#include "platform/UrlLauncher.h"

// Opening one web address in the user's browser without waiting for it: the default handler
// first, then each fallback browser by name, through the installed UrlLauncher. step() carries
// on, whenever the caller comes back to it, until a browser took the address or none did. Saying
// that none did, in the game's language, is the caller's.
class UrlOpening
{
public:
    explicit UrlOpening(std::string url);

    // False while the default handler has not answered yet; true once the opening is over.
    bool step();
    // Once over: whether a browser took the address.
    bool opened() const { return wasOpened; }
    const std::string& url() const { return address; }

private:
    std::string address;
    std::unique_ptr<UrlLauncher::PendingLaunch> defaultHandler;
    bool over = false;
    bool wasOpened = false;
};

// The same opening, waiting for its end: for a thread that is not the interface's, or a
// launcher that answers at once. True when a browser took the address.
bool openUrl(const std::string& url);
