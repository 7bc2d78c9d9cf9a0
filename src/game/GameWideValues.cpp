#include "game/GameWideValues.h"

Bartender* bartender = nullptr;
CounterDisplay* score = nullptr;
bool playHalted = false;
ObjectList levelRoster;
std::array<ObjectList, barCount> glassesOnBar;
GuardedCounter levelStartTime;
CounterDisplay bestScore;
