#pragma once

// The version of the game's rules and program. A replay records it; a replay of another version is
// not played, because its inputs need not give the same game.
inline constexpr const char* gameVersion = "1.0";
