/*
 * Advances the virtual clock by the held time, then returns whatever the wrapped message box host
 * answers.
 */
#include "HeldOpenMessageBox.h"

#include "backends/headless/HeadlessClock.h"

MessageBoxAnswer HeldOpenMessageBox::show(const void* owner, const std::string& text, const std::string& caption,
                                          MessageBoxButtons buttons)
{
    clock.advance(heldMs);
    return answering.show(owner, text, caption, buttons);
}
