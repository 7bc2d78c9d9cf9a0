#pragma once

#include "platform/EffectPlayer.h"

// Effects from the program's WAVE resources through PlaySoundA: asynchronous, and a new effect
// cuts the one still playing. Without a wave device nothing is heard, not even the system's
// default sound.
class Win32EffectPlayer : public EffectPlayer
{
public:
    void play(int resourceId) override;
};
