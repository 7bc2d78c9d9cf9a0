#pragma once

#include "platform/ProgramResourceIds.h"

// The switch for every sound effect: on at each start of the program, toggled from the menu, never
// stored. Switching it off keeps new effects from starting; it does not cut one already playing.
extern bool soundEffectsOn;

// The program's four WAVE resources.
namespace effect
{
constexpr int shatter = resourceId::shatterEffect; // a glass breaks: a life is lost
constexpr int slide = resourceId::slideEffect;     // a full glass slides away from the tap
constexpr int jingle = resourceId::jingleEffect;   // a level is cleared; the bottle opens in the intro
constexpr int fizz = resourceId::fizzEffect;       // the bottle foams in the intro
}

// Starts one effect by resource id and returns at once; it replaces the effect still playing.
void playEffect(int resourceId);
