#pragma once

// The header of a replay upload that carries the account's password (escaped as a form field
// is), by which the score server knows that the registration's own sender sends its replay.
inline constexpr const char* replayPasswordHeader = "X-Sandolin-Password";
