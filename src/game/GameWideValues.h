#pragma once

#include <array>

#include "game/CounterDisplay.h"
#include "objects/GuardedCounter.h"
#include "objects/ObjectList.h"

class Bartender;

// The bar has four counters, numbered 0 (top) to 3 (bottom).
inline constexpr int barCount = 4;

// The values through which the bar's objects and the game talk to each other within a tick. The
// game fills the pointers when it builds its objects; the objects read them while play runs.

// The player's sprite; customers and glasses raise his flags.
extern Bartender* bartender;
// Points of the current game, shown in the play and game-over scenes.
extern CounterDisplay* score;
// Set when a life is lost, cleared by the first play tick after the freeze that follows; the
// bartender ignores the keys while it is set.
extern bool playHalted;
// Every customer and glass of the current level; empty means the level is complete.
extern ObjectList levelRoster;
// The glasses on each counter, newest first; customers look here for a glass to take.
extern std::array<ObjectList, barCount> glassesOnBar;
// The millisecond clock at the last level start, for the time bonus of a pushed-out customer.
extern GuardedCounter levelStartTime;
// The best score of this run; never drawn. Its storage moves into the score registration record.
extern CounterDisplay bestScore;
