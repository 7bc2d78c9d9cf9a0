// The score server's reply is outside input: any bytes must give an answer or "no answer",
// with the text kept within its 255 characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "online/ScoreReply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    ScoreReply parsed;
    if (ScoreReply::parse(reply, parsed) && parsed.text.size() > 255)
    {
        std::abort();
    }
    return 0;
}
