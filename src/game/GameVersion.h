#pragma once

// The version of the game's rules and program: the project's version (CMakeLists.txt). A replay
// records it; a replay of another version is not played, because its inputs need not give the
// same game.
extern const char* const gameVersion;
