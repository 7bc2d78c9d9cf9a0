#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/ReplayStore.h"

// Replays kept in memory for the run; tests read them back or make saving fail.
class HeadlessReplayStore : public ReplayStore
{
public:
    bool save(const std::string& name, const std::string& bytes) override;
    std::optional<std::string> load(const std::string& name) override;

    std::map<std::string, std::string> stored;
    bool failSaves = false;
};
