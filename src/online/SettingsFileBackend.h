#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/SettingsBackend.h"

// Settings keys as small files below a root directory, for platforms without a registry: the key
// "SOFTWARE\brimlo\Sandolin" is the file "brimlo/Sandolin/values" below the root (the leading
// "SOFTWARE" is dropped: the root is already the place for programs' settings). Every write
// replaces the file at once (a temporary file, flushed, then renamed over it), so an interrupted
// write never leaves half a file; the file keeps its mode (a new one is 0600: it holds the
// player's e-mail address), and a file that is a symbolic link is written through to its target. Of a damaged file
// every good line is read; the others are skipped (said once on standard error) and written back unchanged.
class SettingsFileBackend : public SettingsBackend
{
public:
    explicit SettingsFileBackend(std::filesystem::path root);

    std::unique_ptr<SettingsKey> openKey(const std::string& path, const std::string& className) override;

    // The file that holds the key's values, or empty for a path that names no key.
    std::filesystem::path fileOfKey(const std::string& path) const;

private:
    std::filesystem::path root;
};
