#include "KnownBuilds.h"

#include <filesystem>

std::optional<ProgramFileCheck> KnownBuilds::ofFile(const std::string& path)
{
    std::error_code failure;
    if (!std::filesystem::is_regular_file(path, failure))
        return std::nullopt;
    const ProgramFileCheck check = ProgramFileCheck::of(path);
    if (check.length == 0)
        return std::nullopt;
    return check;
}

bool KnownBuilds::contains(std::uint32_t integrity, std::uint32_t length) const
{
    for (const ProgramFileCheck& build : builds)
        if (build.integrity == integrity && build.length == length)
            return true;
    return false;
}
