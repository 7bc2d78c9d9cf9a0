#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/ReplayStore.h"

// Replays as files in one folder (made when the first one is saved). A save writes a temporary
// file beside the target, checks that every byte reached it, and only then renames it over the
// target; on any failure the temporary file goes and the old replay stays.
class ReplayFolder : public ReplayStore
{
public:
    // An empty folder stores nothing.
    explicit ReplayFolder(std::filesystem::path folder);

    bool save(const std::string& name, const std::string& bytes) override;
    std::optional<std::string> load(const std::string& name) override;

    const std::filesystem::path& path() const { return folder; }

private:
    std::filesystem::path folder;
};

// The stored names: "last.sndr" for the last game, "best-NAME.sndr" for a user's best game, NAME
// the user name with every character but letters, digits, "-" and "." written as "_" and two
// hexadecimal digits, cut to 120 characters, so that a user name never leaves the folder.
std::string lastReplayName();
std::string bestReplayName(const std::string& userName);
