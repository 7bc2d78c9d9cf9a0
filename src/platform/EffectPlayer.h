#pragma once

// Plays one of the program's WAVE resources by resource id in the background. The call returns at
// once; a new effect stops the one still playing, so at most one is heard at a time. An effect that
// cannot be played (no audio device, missing resource) is skipped without a word.
class EffectPlayer
{
public:
    virtual ~EffectPlayer() = default;
    virtual void play(int resourceId) = 0;
};
