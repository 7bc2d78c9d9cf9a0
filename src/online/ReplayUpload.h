#pragma once

#include <cstdint>
#include <string>

#include "online/RegistrationRecord.h"
#include "online/ReplayPasswordHeader.h"

// Sends the replay of a registered score to the score server that accepted it, so that the server
// can play the game again and mark the score as proven: a POST of the replay to "/replay" with the
// registration's user name, computer identifier and score in the query and the password in a
// header (never in the address, which logs keep). Whatever happens (no
// connection, an older server that answers 404, a refusal) changes nothing in the game and shows
// nothing: the registration stands as it was. True when the server took the replay.
bool uploadReplay(const RegistrationRecord& record, std::int32_t registeredScore, const std::string& replay);

// The path of the upload, query included.
std::string replayUploadPath(const std::string& userName, const std::string& computerId, std::int32_t score);

inline constexpr const char* replayUploadRoute = "/replay";
