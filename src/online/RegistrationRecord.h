#pragma once

#include <cstdint>
#include <string>

#include "online/InternetResult.h"

// Everything one score registration sends and what it got back. The program keeps one record for
// the whole run; between registrations it keeps the user name, the password (in memory only) and
// the outcome of the last attempt.
struct RegistrationRecord : InternetResult
{
    static constexpr std::size_t userNameCapacity = 128;

    std::string userName; // an e-mail address
    std::string password;
    std::int32_t submittedScore = 0; // set just before a submission, 0 otherwise
    std::int32_t scorePlayTime = 0;  // milliseconds of play up to the best score
    std::int32_t totalPlayTime = 0;  // milliseconds of play of all runs
    bool tampered = false;           // a guarded counter was altered from outside
    std::int32_t versionNotice = 0;  // above 1: the server announces a newer version
    std::int32_t gameId = 0;
    std::int32_t reservedNumber = 0;
    // The storage of the best-score counter, which moves here so that a registration sends the
    // guarded words as they are.
    std::int32_t bestValueCell = 0;
    std::int32_t bestCheckCell = 0;
    std::string reservedText1;
    std::string reservedText2;
    std::string reservedText3;
};
