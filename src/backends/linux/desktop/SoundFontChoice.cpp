#include "backends/linux/desktop/SoundFontChoice.h"

#include <filesystem>
#include <system_error>

std::string chooseSoundFont(const std::string& setting, const std::string& fluidDefault)
{
    const std::string candidates[] = {
        setting,
        fluidDefault,
        "/usr/share/sounds/sf3/default-GM.sf3",
        "/usr/share/sounds/sf2/default-GM.sf2",
    };
    for (const std::string& candidate : candidates)
    {
        std::error_code error;
        if (!candidate.empty() && std::filesystem::is_regular_file(candidate, error))
            return candidate;
    }
    return {};
}
