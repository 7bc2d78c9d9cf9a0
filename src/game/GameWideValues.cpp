#include "game/GameWideValues.h"

#include "audio/SoundEffects.h"

void GameWideValues::playEffect(int resourceId) const
{
    if (soundEffectsOn)
        ::playEffect(resourceId);
}
