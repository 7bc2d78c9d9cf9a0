// Settings files are outside input: whatever a file holds, reading it must end in values or in
// "damaged", and values that were read must survive being written and read again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "online/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<SettingsValues> values = SettingsFile::parse(text);
    if (values)
    {
        const std::optional<SettingsValues> again = SettingsFile::parse(SettingsFile::format(*values));
        if (!again || *again != *values)
        {
            std::abort();
        }
    }
    return 0;
}
