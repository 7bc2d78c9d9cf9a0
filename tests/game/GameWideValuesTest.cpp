/*
 * Checks that switching sound effects off in one game silences that game alone, although both play
 * through the one installed player.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "audio/SoundEffects.h"
#include "backends/headless/HeadlessEffectPlayer.h"
#include "game/GameWideValues.h"
#include "platform/EffectPlayer.h"
#include "platform/Service.h"

namespace
{
TEST(GameWideValues, TheEffectsSwitchKeepsNewEffectsFromStartingInItsGameOnly)
{
    HeadlessEffectPlayer effects;
    ScopedService<EffectPlayer> installed{effects};
    GameWideValues silenced;
    GameWideValues other;
    ASSERT_TRUE(silenced.soundEffectsOn) << "effects are on at every start";
    silenced.soundEffectsOn = false;
    silenced.playEffect(effect::jingle);
    other.playEffect(effect::slide);
    EXPECT_THAT(effects.takePlayed(), testing::ElementsAre(230));
    silenced.soundEffectsOn = true;
    // takePlayed has emptied the list, so the next check sees this effect without the earlier 230.
    silenced.playEffect(effect::fizz);
    EXPECT_THAT(effects.takePlayed(), testing::ElementsAre(382));
}
}
