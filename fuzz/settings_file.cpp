// Settings files are outside input: whatever a file holds, reading it must end in values and the
// lines it could not read (or "too large"), and both must survive being written and read again
// unchanged, so that a later write never loses what a user or another version wrote.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "online/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<SettingsFile::Contents> contents = SettingsFile::parse(text);
    if (contents)
    {
        const std::optional<SettingsFile::Contents> again =
            SettingsFile::parse(SettingsFile::format(contents->values, contents->unreadLines));
        if (!again || again->values != contents->values || again->unreadLines != contents->unreadLines)
        {
            std::abort();
        }
    }
    return 0;
}
