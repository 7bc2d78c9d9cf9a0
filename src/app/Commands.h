#pragma once

#include <cstdint>

#include "app/CommandContext.h"

// The rows of the command table for the menu items and panel buttons other than new game, start
// and quit. Returns false for a command without a row here.
bool carryOutCommand(const CommandContext& context, std::uint16_t command);

// The checks after every command, in their order: the prompt for a new best score, the
// registration dialog, the information dialog. Each opens its dialog modally and then drops the
// game ticks that fell due meanwhile.
void runDialogChecks(const CommandContext& context);
