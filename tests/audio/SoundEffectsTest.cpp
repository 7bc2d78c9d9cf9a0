#include "audio/SoundEffects.h"
#include "backends/headless/HeadlessEffectPlayer.h"
#include "platform/Service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{
class SoundEffectsTest : public testing::Test
{
protected:
    ~SoundEffectsTest() override { soundEffectsOn = true; }

    HeadlessEffectPlayer effects;
    ScopedService<EffectPlayer> installed{effects};
};
}

TEST_F(SoundEffectsTest, EveryRequestReachesThePlayerInOrderSoTheLastOneIsHeard)
{
    ASSERT_TRUE(soundEffectsOn);
    playEffect(effect::slide);
    playEffect(effect::shatter);
    EXPECT_THAT(effects.takePlayed(), testing::ElementsAre(230, 229));
    EXPECT_TRUE(effects.takePlayed().empty());
}

TEST_F(SoundEffectsTest, TheSwitchKeepsNewEffectsFromStarting)
{
    soundEffectsOn = false;
    playEffect(effect::jingle);
    EXPECT_TRUE(effects.played().empty());
    soundEffectsOn = true;
    playEffect(effect::fizz);
    EXPECT_THAT(effects.played(), testing::ElementsAre(382));
}

TEST(SoundEffects, WithoutAnAudioOutputEffectsAreSkipped)
{
    ASSERT_FALSE(Service<EffectPlayer>::installed());
    playEffect(effect::jingle);
}
