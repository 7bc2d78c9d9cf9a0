#pragma once

#include <memory>
#include <vector>

#include "platform/OpenUrl.h"

class StringTable;

// The web pages the menu and the panel open, carried on in the main loop's passes so that the
// game goes on while a browser starts. A page no browser took is said, in the game's language,
// over the window.
class PageOpenings
{
public:
    void open(const std::string& url);
    // Once every pass; owner is the window's platform token. True when a message was shown (the
    // time it was open is not caught up).
    bool carryOn(const void* owner, const StringTable& strings);

private:
    std::vector<std::unique_ptr<UrlOpening>> pending;
};
