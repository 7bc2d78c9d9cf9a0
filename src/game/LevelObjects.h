#pragma once

#include <cstdint>

class AnimationSet;
class Customer;
class Glass;
class Scene;
struct GameWideValues;

// The customers and glasses of a level. Each new one joins the scene and the level's lists
// (levelRoster, glassesOnBar of the game's values), which the bar's objects read to find each other.

// Customer number `index` of the level, on counter index % 4.
Customer* addCustomerToLevel(GameWideValues& values, Scene& scene, AnimationSet* animation, std::int32_t index,
                             std::int32_t kind);
// A full glass at the tap of the counter; nothing is built, and nullptr returned, for a counter
// outside 0..3, which has no tap.
Glass* addGlassToLevel(GameWideValues& values, Scene& scene, AnimationSet* animation, std::int32_t counter);
// Empties levelRoster and glassesOnBar.
void clearLevelLists(GameWideValues& values);
