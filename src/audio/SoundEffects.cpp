#include "audio/SoundEffects.h"

#include "platform/EffectPlayer.h"
#include "platform/Service.h"

void playEffect(int resourceId)
{
    // Without an installed player there is no audio output, which is the same as no device.
    if (!Service<EffectPlayer>::installed())
    {
        return;
    }
    Service<EffectPlayer>::get().play(resourceId);
}
