#pragma once

#include <cstdint>
#include <string>

#include "ScoreDatabase.h"

// Everything the server holds about one player, given to him, and his account's erasure.
namespace PlayerData
{
// One JSON document: the account, its registrations, replays (in hexadecimal), devices known,
// sessions (their expiry alone), attempts under the limits, invitations sent and the audit.
std::string exportJson(ScoreDatabase& database, std::int64_t user);

// Removes the player's personal data in one transaction: e-mail address, name, password hash,
// sessions, reset links, devices known, limits, replays, computer ids and system descriptions,
// the invitations he sent and the mails waiting for him. His scores leave the all-time ranking
// and the rounds still running; only those of closed rounds stay, with the audit, under the name
// "erased player". False when there is no such account or it is erased already.
bool erase(ScoreDatabase& database, std::int64_t user, const std::string& reason, std::int64_t now);
}
