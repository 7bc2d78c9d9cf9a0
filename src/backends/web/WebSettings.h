#pragma once

#include "platform/SettingsBackend.h"

// Settings keys in the page's localStorage, one item per key ("sandolin:" and the key's path)
// holding the key's values in the settings file text form. Every read looks at the storage as it
// is then, and a write changes only its own value there, so that tabs of the page open at once
// see and keep each other's changes; a write that the storage refuses (full, disabled, private
// mode) keeps the value for the rest of the session. The score server and the pages are the page's own origin unless a
// value says otherwise.
class WebSettings : public SettingsBackend
{
public:
    std::unique_ptr<SettingsKey> openKey(const std::string& path, const std::string& className) override;
};
