#include "audio/SoundEffects.h"

#include "platform/EffectPlayer.h"
#include "platform/Service.h"

bool soundEffectsOn = true;

void playEffect(int resourceId)
{
    // Without an installed player there is no audio output, which is the same as no device.
    if (!soundEffectsOn || !Service<EffectPlayer>::installed())
    {
        return;
    }
    Service<EffectPlayer>::get().play(resourceId);
}
