#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "online/ProgramFileCheck.h"

// The program files of the releases the competition accepts, each known by the integrity value
// and length that the game computes of its own file.
class KnownBuilds
{
public:
    // Reads the file; nothing when it cannot be read or is empty.
    static std::optional<ProgramFileCheck> ofFile(const std::string& path);

    void add(const ProgramFileCheck& build) { builds.push_back(build); }
    bool contains(std::uint32_t integrity, std::uint32_t length) const;
    const std::vector<ProgramFileCheck>& all() const { return builds; }

private:
    std::vector<ProgramFileCheck> builds;
};
