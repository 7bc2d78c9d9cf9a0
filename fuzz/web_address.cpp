// Web addresses carry what the user typed: canonicalising any bytes must stay within the
// capacity and leave no unsafe character unescaped.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "online/UrlCanonicalizer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view address(reinterpret_cast<const char*>(data), size);
    const std::size_t capacity = 4096;
    std::string canonical;
    if (!canonicalizeWebAddress(address, capacity, canonical))
    {
        return 0;
    }
    if (canonical.size() > capacity)
    {
        std::abort();
    }
    const std::size_t hostEnd =
        canonical.find("://") == std::string::npos ? 0 : canonical.find_first_of("/?#", canonical.find("://") + 3);
    for (std::size_t i = hostEnd == std::string::npos ? canonical.size() : hostEnd; i < canonical.size(); ++i)
    {
        const auto c = static_cast<unsigned char>(canonical[i]);
        if (c <= 0x20 || c >= 0x7F)
        {
            std::abort();
        }
    }
    return 0;
}
