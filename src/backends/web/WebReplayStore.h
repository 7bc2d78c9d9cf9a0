#pragma once

#include "platform/ReplayStore.h"

// Replays in the page's localStorage, one item per replay ("sandolin:replays/" and its name)
// holding its bytes as hexadecimal text, since the storage keeps only text. The storage sets an
// item whole or not at all, so a refused save (full, disabled) leaves the previous replay as it was.
class WebReplayStore : public ReplayStore
{
public:
    bool save(const std::string& name, const std::string& bytes) override;
    std::optional<std::string> load(const std::string& name) override;
};
