#pragma once

#include "platform/HeldKeyFilter.h"

// The keys held down as a dialog or message box opens, kept from it until released (the shared
// HeldKeyFilter rule). One lives while its dialog is open; the innermost open one answers the
// page, which asks about each key event in a dialog before the dialog sees it.
class WebHeldKeys
{
public:
    WebHeldKeys();
    ~WebHeldKeys();
    WebHeldKeys(const WebHeldKeys&) = delete;
    WebHeldKeys& operator=(const WebHeldKeys&) = delete;

    // Whether a key event reaches the innermost open dialog.
    static bool passes(int key, bool down);

private:
    HeldKeyFilter filter;
    WebHeldKeys* outer;
    static WebHeldKeys* innermost;
};
