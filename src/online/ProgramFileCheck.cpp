#include "online/ProgramFileCheck.h"

#include <filesystem>
#include <fstream>

#include "online/Crc32.h"

ProgramFileCheck ProgramFileCheck::of(const std::string& path)
{
    ProgramFileCheck check;
    if (path.empty())
    {
        return check;
    }
    // Opened through a path made from the UTF-8 text, which reaches the wide file functions on
    // Windows: a folder outside the ANSI code page opens as well as any other.
    const std::u8string utf8(path.begin(), path.end());
    std::ifstream file(std::filesystem::path(utf8), std::ios::binary);
    if (!file)
    {
        return check;
    }
    Crc32 crc;
    char chunk[65536];
    while (file)
    {
        file.read(chunk, sizeof chunk);
        const std::streamsize got = file.gcount();
        if (got <= 0)
        {
            break;
        }
        crc.update(chunk, static_cast<std::size_t>(got));
        check.length += static_cast<std::uint32_t>(got);
    }
    check.integrity = crc.value();
    return check;
}
