#include "backends/linux/desktop/SoundFontChoice.h"

#include <fluidsynth.h>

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
        // A file that is there but holds no soundfont is passed over like a missing one.
        if (!candidate.empty() && std::filesystem::is_regular_file(candidate, error) &&
            fluid_is_soundfont(candidate.c_str()))
            return candidate;
    }
    return {};
}
