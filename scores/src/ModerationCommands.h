#pragma once

#include <ostream>

#include "CommandLine.h"
#include "ScoreDatabase.h"

// list-users, show-user, hide-score, ban-user, unban-user and erase-user: what they print, and
// their exit code (0 done, 1 no such account or registration).
int runModerationCommand(const Command& command, ScoreDatabase& database, std::ostream& out, std::ostream& err);
