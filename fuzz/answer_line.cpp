// Answer lines come from the automation scripts: any bytes must parse into a valid answer or be
// refused with a reason, and an answer's texts must convert to the Windows-1252 form they are stored in.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "SimAnswerLine.h"
#include "platform/TextEncoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    isAnswerLine(line);
    std::string error;
    const std::optional<ScriptedAnswer> answer = parseAnswerLine(line, error);
    if (answer.has_value() == !error.empty())
        std::abort();
    if (answer)
    {
        for (const std::string& text : answer->arguments)
        {
            if (utf8ToWindows1252(text).size() > text.size())
                std::abort();
        }
    }
    windows1252ToUtf8(line);
    return 0;
}
