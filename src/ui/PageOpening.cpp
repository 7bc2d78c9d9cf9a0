/*
 * Starts a browser while the calling dialog stays alive, and reports a failed start in the game's
 * language. The url form wraps openUrl and goes through the general form, which owns the waiting
 * and the message.
 */
#include "ui/PageOpening.h"

#include "platform/DialogHost.h"
#include "platform/MessageBoxHost.h"
#include "platform/OpenUrl.h"
#include "platform/Service.h"
#include "ui/StringTable.h"

bool openPageFrom(DialogWindow& dialog, const StringTable& strings, const std::function<bool()>& open)
{
    bool opened = false;
    // False means that the dialog has closed meanwhile: no message box may be put over it, and the
    // caller has to leave it alone too.
    if (!dialog.runAlive([&](const std::atomic<bool>&) { opened = open(); }))
        return false;
    if (!opened)
        tellPageNotOpened(dialog, strings);
    return opened;
}

bool openPageFrom(DialogWindow& dialog, const StringTable& strings, const std::string& url)
{
    return openPageFrom(dialog, strings, [&url] { return openUrl(url); });
}

void tellPageNotOpened(const void* owner, const StringTable& strings)
{
    Service<MessageBoxHost>::get().show(owner, strings.lookup("[web_failed_body]"), strings.lookup("[web_failed_head]"),
                                        MessageBoxButtons::Ok);
}

void tellPageNotOpened(DialogWindow& dialog, const StringTable& strings)
{
    dialog.messageBox(strings.lookup("[web_failed_body]"), strings.lookup("[web_failed_head]"), MessageBoxButtons::Ok);
}
