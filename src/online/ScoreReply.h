#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The score server's answer: a decimal result code, optionally a line feed and a second number
// (the version notice), with white space around the whole.
struct ScoreReply
{
    std::int32_t resultCode = 0;
    std::int32_t versionNotice = 0;
    std::string text; // the trimmed reply, at most 255 characters

    // False when the reply does not begin, after white space, with a number (an optional sign
    // and at least one digit): an error page or an empty reply is no answer.
    static bool parse(std::string_view reply, ScoreReply& parsed);
};
