#pragma once

#include "platform/SettingsBackend.h"

// Settings keys in the registry under HKEY_CURRENT_USER. A program with a manifest is no longer
// redirected by Windows when a standard user writes below HKEY_LOCAL_MACHINE, so such writes
// would fail and the settings be lost; the keys therefore live with the user. A value missing
// there is read from the same key under HKEY_LOCAL_MACHINE, where an earlier installation left it.
//
// Values read as absent unless they have the form the program stores: a REG_DWORD of 4 bytes, a
// REG_SZ, or REG_BINARY.
class Win32Registry : public SettingsBackend
{
public:
    std::unique_ptr<SettingsKey> openKey(const std::string& path, const std::string& className) override;
};
