#include "audio/SoundEffects.h"
#include "backends/headless/HeadlessEffectPlayer.h"
#include "platform/Service.h"

#include <cstdlib>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{
class SoundEffectsTest : public testing::Test
{
protected:
    HeadlessEffectPlayer effects;
    ScopedService<EffectPlayer> installed{effects};
};
}

TEST_F(SoundEffectsTest, EveryRequestReachesThePlayerInOrderSoTheLastOneIsHeard)
{
    playEffect(effect::slide);
    playEffect(effect::shatter);
    EXPECT_THAT(effects.takePlayed(), testing::ElementsAre(230, 229));
    EXPECT_TRUE(effects.takePlayed().empty());
}

// Asking for a player that nobody installed would stop the program, so the effects must be
// skipped before that.
TEST(SoundEffectsDeathTest, WithoutAnAudioOutputEffectsAreSkipped)
{
    ASSERT_FALSE(Service<EffectPlayer>::installed());
    EXPECT_EXIT(
        {
            playEffect(effect::jingle);
            playEffect(effect::fizz);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}
