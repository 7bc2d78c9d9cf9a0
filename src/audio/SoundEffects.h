#pragma once

#include "platform/ProgramResourceIds.h"

// The program's four WAVE resources.
namespace effect
{
constexpr int shatter = resourceId::shatterEffect; // a glass breaks: a life is lost
constexpr int slide = resourceId::slideEffect;     // a full glass slides away from the tap
constexpr int jingle = resourceId::jingleEffect;   // a level is cleared; the bottle opens in the intro
constexpr int fizz = resourceId::fizzEffect;       // the bottle foams in the intro
}

// Starts one effect by resource id and returns at once; it replaces the effect still playing. The
// game decides whether effects are wanted (its switch for them) before it asks.
void playEffect(int resourceId);
