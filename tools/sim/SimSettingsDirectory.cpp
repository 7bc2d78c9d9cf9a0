/*
 * Provides the directory for a run's settings. A named one is created if needed and left in place,
 * while an empty name gets a newly created one under the temporary directory, which the destructor
 * removes.
 */
#include "SimSettingsDirectory.h"

#include <random>

namespace
{
constexpr int freshNameAttempts = 100;

std::filesystem::path freshDirectory()
{
    std::error_code ignored;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ignored);
    std::random_device entropy;
    for (int attempt = 0; attempt < freshNameAttempts; ++attempt)
    {
        std::filesystem::path candidate = base / ("sandolin-sim-settings-" + std::to_string(entropy()));
        std::error_code failure;
        // False when the name is taken: another run owns that directory.
        if (std::filesystem::create_directory(candidate, failure))
            return candidate;
    }
    return {};
}
}

SimSettingsDirectory::SimSettingsDirectory(const std::string& named)
{
    if (named.empty())
    {
        root = freshDirectory();
        // When no directory could be made, root stays empty and nothing is removed; the session
        // then keeps its settings in memory.
        removeAtEnd = !root.empty();
        return;
    }
    root = named;
    std::error_code ignored;
    std::filesystem::create_directories(root, ignored);
}

SimSettingsDirectory::~SimSettingsDirectory()
{
    if (!removeAtEnd)
        return;
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}
