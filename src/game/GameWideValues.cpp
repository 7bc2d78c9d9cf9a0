/*
 * Lets the effects switch decide whether a sound starts, and takes clock readings from the outside
 * reads before the system clock.
 */
#include "game/GameWideValues.h"

#include "audio/SoundEffects.h"
#include "game/OutsideReads.h"
#include "platform/Service.h"
#include "platform/SystemClock.h"

void GameWideValues::playEffect(int resourceId) const
{
    if (soundEffectsOn)
        ::playEffect(resourceId);
}

std::uint32_t GameWideValues::readClock(ClockUse use) const
{
    if (outside)
        return outside->clock(use);
    return Service<SystemClock>::get().milliseconds();
}
