/*
 * Passes button calls on to the page, which knows each button by a number; callers hold that
 * number cast to a pointer.
 */
#include "backends/web/WebButtons.h"

#include <cstdint>

#include "backends/web/WebPage.h"
#include "backends/web/WebText.h"

namespace
{
int idOf(void* control)
{
    return static_cast<int>(reinterpret_cast<std::intptr_t>(control));
}
}

void* WebButtons::createButton(const void* parentWindow, const std::string& caption, ButtonControlStyle style, int x,
                               int y, int width, int height)
{
    if (parentWindow == nullptr)
        return nullptr;
    // Counted up before use, so the first button is 1 and its token differs from null.
    const int id = ++made;
    webPage::createButton(id, shownText(caption), style.multiLine, x, y, width, height);
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(id));
}

void WebButtons::setButtonText(void* control, const std::string& caption)
{
    // Null, createButton's answer without a parent window, names no button.
    if (control != nullptr)
        webPage::setButtonText(idOf(control), shownText(caption));
}

void WebButtons::moveButton(void* control, int x, int y, int width, int height)
{
    if (control != nullptr)
        webPage::moveButton(idOf(control), x, y, width, height);
}
