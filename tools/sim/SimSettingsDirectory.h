#pragma once

#include <filesystem>
#include <string>

// The directory that holds a run's settings files: the one the user named, kept as it is, or a
// fresh empty one made for the run and removed with everything in it when the run ends, so that
// every run without a named directory starts like a new machine.
class SimSettingsDirectory
{
public:
    // An empty name asks for a fresh directory.
    explicit SimSettingsDirectory(const std::string& named);
    ~SimSettingsDirectory();
    SimSettingsDirectory(const SimSettingsDirectory&) = delete;
    SimSettingsDirectory& operator=(const SimSettingsDirectory&) = delete;

    const std::filesystem::path& path() const { return root; }

private:
    std::filesystem::path root;
    bool removeAtEnd = false;
};
