#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "online/ProgramFileCheck.h"

// The game version of this server's own release, whose verifier it bundles.
inline constexpr const char* serverGameVersion = SANDOLIN_GAME_VERSION;

// One program file the competition accepts: the game version it plays, the integrity value and
// length that the game computes of its own file, and a name for people.
struct KnownBuild
{
    std::string version;
    ProgramFileCheck check;
    std::string name;
};

// The program files of the releases the competition accepts.
class KnownBuilds
{
public:
    // Reads the program file; nothing when it cannot be read or is empty.
    static std::optional<ProgramFileCheck> ofFile(const std::string& path);
    // Reads a known builds list: one build a line, "VERSION INTEGRITY LENGTH NAME" (INTEGRITY as
    // eight lower-case hexadecimal digits, NAME to the end of the line); blank lines and lines
    // that start with # are skipped. False with a message naming the line at the first bad one.
    bool readList(const std::string& path, std::string& error);
    // The list's line of one build.
    static std::string line(const KnownBuild& build);
    static bool isVersion(const std::string& text);

    void add(const ProgramFileCheck& build, std::string version = serverGameVersion, std::string name = {});
    bool contains(std::uint32_t integrity, std::uint32_t length) const;
    // The game version of a known build.
    std::optional<std::string> versionOf(std::uint32_t integrity, std::uint32_t length) const;
    const std::vector<KnownBuild>& all() const { return builds; }

private:
    std::vector<KnownBuild> builds;
};
