#include "game/GameVersion.h"

// SANDOLIN_GAME_VERSION is the project's version, given to this file alone by the build.
const char* const gameVersion = SANDOLIN_GAME_VERSION;
