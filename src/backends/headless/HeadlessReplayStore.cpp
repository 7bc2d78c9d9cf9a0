/*
 * Stores replays by name in a map; saving under the same name replaces the earlier bytes.
 */
#include "backends/headless/HeadlessReplayStore.h"

bool HeadlessReplayStore::save(const std::string& name, const std::string& bytes)
{
    // A refused save leaves an earlier replay of that name untouched.
    if (failSaves)
        return false;
    stored[name] = bytes;
    return true;
}

std::optional<std::string> HeadlessReplayStore::load(const std::string& name)
{
    auto found = stored.find(name);
    if (found == stored.end())
        return std::nullopt;
    return found->second;
}
