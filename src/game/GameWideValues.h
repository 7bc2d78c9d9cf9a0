#pragma once

#include <array>

#include "game/GameRandom.h"
#include "game/Replay.h"
#include "objects/GuardedCounter.h"
#include "objects/ObjectList.h"

class Bartender;
class CounterDisplay;
class OutsideReads;

// The bar has four counters, numbered 0 (top) to 3 (bottom).
inline constexpr int barCount = 4;

// The values through which the bar's objects, the game and the commands talk to each other. Each
// game has its own: the game fills the pointers when it builds its objects and hands the values to
// every customer and glass it makes, so two games never see each other's play.
struct GameWideValues
{
    GameWideValues() = default;
    GameWideValues(const GameWideValues&) = delete;
    GameWideValues& operator=(const GameWideValues&) = delete;

    // Plays one effect unless the effects are switched off.
    void playEffect(int resourceId) const;
    // The millisecond clock as the rules read it: through the game's outside reads when it has
    // them, so that a replay sees the same readings.
    std::uint32_t readClock(ClockUse use) const;

    // The player's sprite; customers and glasses raise his flags.
    Bartender* bartender = nullptr;
    // Points of the current game, shown in the play and game-over scenes.
    CounterDisplay* score = nullptr;
    OutsideReads* outside = nullptr;
    // Set when a life is lost, cleared by the first play tick after the freeze that follows; the
    // bartender ignores the keys while it is set.
    bool playHalted = false;
    // Every customer and glass of the current level; empty means the level is complete.
    ObjectList levelRoster;
    // The glasses on each counter, newest first; customers look here for a glass to take.
    std::array<ObjectList, barCount> glassesOnBar;
    // The millisecond clock at the last level start, for the time bonus of a pushed-out customer.
    GuardedCounter levelStartTime;
    // Deals the customers' kinds and stroll times.
    GameRandom random;
    // The switches for the music and the sound effects: on at every start, toggled from the menu,
    // never stored. Switching the effects off keeps new ones from starting; it does not cut one
    // already playing.
    bool musicOn = true;
    bool soundEffectsOn = true;
};
