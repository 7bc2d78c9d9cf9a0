#pragma once

#include <map>
#include <string>

#include "online/SettingsFile.h"
#include "platform/SettingsBackend.h"

// Settings keys held in memory for the life of the object: a fresh machine for every test. The
// keys outlive the SettingsKey objects opened on them, as registry keys outlive their handles.
class HeadlessSettings : public SettingsBackend
{
public:
    std::unique_ptr<SettingsKey> openKey(const std::string& path, const std::string& className) override;

    // The values stored under the key path (empty when the key was never opened).
    const SettingsValues& valuesOf(const std::string& path);

private:
    std::map<std::string, SettingsValues> keys;
};
