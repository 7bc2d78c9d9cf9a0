#pragma once

#include "platform/MessageBoxHost.h"

// Message boxes as modal GTK message dialogs over their owner (a GtkWindow token or null).
class DesktopMessageBox : public MessageBoxHost
{
public:
    MessageBoxAnswer show(const void* owner, const std::string& text, const std::string& caption,
                          MessageBoxButtons buttons) override;
};
