#pragma once

#include <atomic>
#include <cstdint>

#include "online/RegistrationRecord.h"

// Makes sure the computer identifier exists, then clears every field of the record (its address,
// and so the best-score cells' addresses, stay the same).
void clearRecord(RegistrationRecord& record);

// Registers record.submittedScore with the score server: measures the machine, checks the
// program file, posts the scrambled form and reads the answer into resultCode, resultText and
// versionNotice. The caller fills userName, password, submittedScore, scorePlayTime,
// totalPlayTime and tampered first; a tampered score is negated in the record before it is sent.
// Returns 0 when the server answered 0, -1 when no connection could be opened, -2 otherwise.
// Without an answer, resultCode and resultText say why and versionNotice is unchanged.
// It may run on a thread of its own; raising abandoned (from another thread) ends it early, with
// a failure.
std::int32_t submitScore(RegistrationRecord& record, const std::atomic<bool>* abandoned = nullptr);
