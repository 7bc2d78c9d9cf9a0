/*
 * Keeps settings in memory, one set of values for each path. An opened key works directly on the
 * stored set, so a write is seen at once by other keys on that path and by valuesOf.
 */
#include "backends/headless/HeadlessSettings.h"

namespace
{
class HeadlessSettingsKey : public SettingsKey
{
public:
    explicit HeadlessSettingsKey(SettingsValues& values) : values(values) {}

    std::optional<SettingsValue> read(const std::string& name) override
    {
        const auto found = values.find(name);
        if (found == values.end())
        {
            return std::nullopt;
        }
        return found->second;
    }

    bool write(const std::string& name, const SettingsValue& value) override
    {
        if (name.empty())
        {
            return false;
        }
        values[name] = value;
        return true;
    }

private:
    // A reference, not a copy: the key must not be used after the settings object is gone.
    SettingsValues& values;
};
}

std::unique_ptr<SettingsKey> HeadlessSettings::openKey(const std::string& path, const std::string&)
{
    if (path.empty())
    {
        return nullptr;
    }
    // A path not used before gets an empty set here, so opening fails only for an empty path.
    return std::make_unique<HeadlessSettingsKey>(keys[path]);
}

const SettingsValues& HeadlessSettings::valuesOf(const std::string& path)
{
    return keys[path];
}
