#include "backends/web/WebHeldKeys.h"

#include <emscripten.h>

#include "backends/web/WebPage.h"

WebHeldKeys* WebHeldKeys::innermost = nullptr;

WebHeldKeys::WebHeldKeys() : filter(webPage::keysDown()), outer(innermost)
{
    innermost = this;
}

WebHeldKeys::~WebHeldKeys()
{
    innermost = outer;
}

bool WebHeldKeys::passes(int key, bool down)
{
    return innermost == nullptr || innermost->filter.passes(key, down);
}

// Called by the page for every key event in an open dialog or message box.
extern "C" EMSCRIPTEN_KEEPALIVE int sandolinDialogKeyPasses(int key, int down)
{
    return WebHeldKeys::passes(key, down != 0) ? 1 : 0;
}
