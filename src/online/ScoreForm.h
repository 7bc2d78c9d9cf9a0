#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "online/OnlineConfig.h"

struct RegistrationRecord;

// What a registration measures about the machine and the program just before it is sent.
struct ScoreMeasurements
{
    std::int32_t speedCount = 0;
    std::string systemDescription;
    std::uint32_t programIntegrity = 0;
    std::uint32_t programLength = 0;
    std::string computerIdText;
};

// Each byte of value XOR the key byte at the same position (the key restarts for every value),
// as two upper-case hexadecimal digits.
std::string scrambleValue(std::string_view value, const ScrambleKey& key);

// The form body the score server expects: the fields f1 to fi in their fixed order, every value
// but the game number scrambled. The score is taken from the record as it is.
std::string buildScoreForm(const RegistrationRecord& record, const ScoreMeasurements& measured, const ScrambleKey& key);
