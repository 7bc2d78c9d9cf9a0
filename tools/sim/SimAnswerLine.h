#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "backends/headless/HeadlessAnswers.h"

// Answer lines of a sim script, e.g. `dialog 131 ok "a b@c.example" secret` or `messagebox yes`.
// Words are split at blanks; a word in double quotes may hold blanks, and "" is the empty text.

// Whether the line is meant as an answer at all (it starts with "dialog" or "messagebox").
bool isAnswerLine(std::string_view line);
// The answer the line gives, or nothing with a message saying what is wrong with it.
std::optional<ScriptedAnswer> parseAnswerLine(std::string_view line, std::string& error);
