#pragma once

#include <cstdint>
#include <string>

// How an online operation ended: a code and a message or reply text.
struct InternetResult
{
    static constexpr std::size_t textCapacity = 255;

    // -1 when the internet library or one of its functions is missing; otherwise the library's
    // code for the last failure, or the number a score server's reply begins with.
    std::int32_t resultCode = 0;
    std::string resultText; // at most textCapacity characters
};
