#pragma once

#include <array>
#include <cstdint>
#include <string>

// The computer identifier: a GUID made once per machine and kept in a settings key of the
// maker's own, shared by all of the maker's games, so that the score server and the web pages
// recognise the machine. Bytes in memory order: Data1 (32-bit), Data2, Data3 (16-bit, all
// little-endian), Data4 (8 bytes).
using ComputerId = std::array<std::uint8_t, 16>;

// The identifier of this run; all zero until ensureComputerId reads or makes it. One per process:
// it names the machine, which every game the process runs shares.
ComputerId& computerId();

// Reads the stored identifier, or makes and stores a new one when none is stored. When the key
// cannot be opened the identifier keeps its current value; when a new one cannot be stored it
// is used for the run and the next call makes another.
void ensureComputerId();

// "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXXXXXX": Data1, Data2, Data3, then Data4[0] in the fourth
// group and Data4[1..7] followed by "00" in the last, in upper-case hexadecimal.
std::string computerIdText(const ComputerId& id);
std::string computerIdText();
