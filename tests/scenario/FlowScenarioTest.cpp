/*
 * Plays whole stretches of the program on headless backends and checks the path from start-up
 * through the intro to play, restart and quit. Each test builds a Scenario, feeds it keys, window
 * messages or commands, runs it by ticks and then looks at the state reached. Input comes either
 * from a script given to the constructor or from calls made between ticks. Two start-up tests swap
 * in their own key source before the session starts, and the music test swaps in its own
 * resources.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "Scenario.h"
#include "audio/MusicPlayer.h"
#include "audio/SoundEffects.h"
#include "objects/Sprite.h"
#include "ui/GameWindow.h"
#include "platform/ProgramResourcesTable.h"
#include "platform/Service.h"
#include "ui/MainMenu.h"

// The key's own tick leaves the intro in place. The next one lays out the level and clears
// gameFinished while the intro is still current, and the one after that switches to play.
TEST(FlowScenario, TheStartKeyStartsPlayTwoTicksLater)
{
    for (int key : {VirtualKey::space, VirtualKey::enter})
    {
        // Each key gets a fresh run, since the run before has already left the intro.
        Scenario scenario;
        scenario.runTo(10);
        scenario.tapKey(key);
        std::uint32_t keyTick = scenario.tick();
        EXPECT_TRUE(scenario.inIntro());
        scenario.runTicks(1);
        EXPECT_TRUE(scenario.inIntro());
        EXPECT_FALSE(scenario.game().gameFinished) << "the level is laid out in the tick after the key";
        scenario.runTicks(1);
        EXPECT_TRUE(scenario.inPlay());
        EXPECT_EQ(scenario.tick(), keyTick + 2);
    }
}

TEST(FlowScenario, TheStartCommandWorksOnlyInTheIntro)
{
    // A script line gives the tick, the action and its argument: the command arrives at tick 10,
    // and play starts two ticks later, as with the key.
    Scenario scenario("10 command 40028\n");
    scenario.runTo(10);
    EXPECT_TRUE(scenario.inIntro());
    scenario.runTicks(2);
    ASSERT_TRUE(scenario.inPlay());

    scenario.runTicks(20);
    float walked = scenario.customers().at(0)->x;
    // A second layout would put the customer back at the start, with at most 5 ticks of walking
    // against the 20 already done, so x would fall below the value saved.
    scenario.session.program().window().postCommand(menuCommand::start);
    scenario.runTicks(5);
    EXPECT_TRUE(scenario.inPlay());
    EXPECT_GT(scenario.customers().at(0)->x, walked) << "the level must not be laid out again";
}

// The window holds a single command, so start overwrites quit before a tick can take it.
TEST(FlowScenario, OnlyTheLaterOfTwoStoredCommandsIsCarriedOut)
{
    Scenario scenario;
    scenario.runTo(10);
    GameWindow& window = scenario.session.program().window();
    window.postCommand(menuCommand::quit);
    window.postCommand(menuCommand::start);
    scenario.runTicks(3);
    EXPECT_TRUE(scenario.session.program().isRunning());
    EXPECT_TRUE(scenario.inPlay());
}

TEST(FlowScenario, QuitEndsTheLoopAfterThePassAndLeavesFullScreen)
{
    Scenario scenario("30 command 40024\n");
    scenario.runTo(5);
    // Full screen is entered first, so that quitting has something to undo.
    scenario.platform().window.queue([](WindowEvents& events) { events.maximizeClicked(); });
    scenario.runTo(10);
    ASSERT_TRUE(scenario.session.program().window().isFullscreen());
    // Asks for more ticks than will run: the quit at tick 30 ends the loop, and the counter stays
    // there.
    scenario.runTo(100);
    EXPECT_FALSE(scenario.session.program().isRunning());
    EXPECT_EQ(scenario.tick(), 30u);
    EXPECT_FALSE(scenario.session.program().window().isFullscreen());
}

TEST(FlowScenario, HoldingF1KeepsRestartingTheGame)
{
    Scenario scenario;
    scenario.startPlay();
    scenario.runTicks(20);
    scenario.platform().keys.press(VirtualKey::f1);
    scenario.runTicks(2);
    EXPECT_TRUE(scenario.inIntro());
    // Every pass starts a new game again, so the start key cannot take effect.
    for (int i = 0; i < 3; ++i)
    {
        scenario.runTicks(2);
        scenario.tapKey(VirtualKey::space);
    }
    scenario.runTicks(5);
    EXPECT_TRUE(scenario.inIntro());
    EXPECT_TRUE(scenario.game().gameFinished);

    // Once F1 is up the start key works with its usual delay of two ticks, which shows that the
    // held key was what blocked it.
    scenario.platform().keys.release(VirtualKey::f1);
    scenario.runTicks(2);
    scenario.tapKey(VirtualKey::space);
    scenario.runTicks(2);
    EXPECT_TRUE(scenario.inPlay());
}

TEST(FlowScenario, TheIntroAnimationRunsOncePerRun)
{
    Scenario scenario;
    scenario.runTo(60);
    EXPECT_EQ(scenario.ticksWith(effect::jingle).size(), 1u);
    EXPECT_EQ(scenario.ticksWith(effect::fizz).size(), 1u);
    EXPECT_EQ(scenario.ticksWith(effect::jingle)[0] + 10, scenario.ticksWith(effect::fizz)[0]);

    scenario.startPlay();
    scenario.session.program().window().postCommand(menuCommand::newGame);
    // Ample time for a repeat, as the first intro had played both sounds within 60 ticks. The
    // counts must still be one each.
    scenario.runTicks(150);
    ASSERT_TRUE(scenario.inIntro());
    EXPECT_EQ(scenario.ticksWith(effect::jingle).size(), 1u);
    EXPECT_EQ(scenario.ticksWith(effect::fizz).size(), 1u);
    // The casts are unchecked, so they rely on these two groups of the intro scene holding
    // sprites.
    auto* lock = static_cast<Sprite*>(scenario.game().introScene().firstInGroup(1, 0));
    auto* fizz = static_cast<Sprite*>(scenario.game().introScene().firstInGroup(1, 1));
    ASSERT_NE(lock, nullptr);
    ASSERT_NE(fizz, nullptr);
    EXPECT_LT(lock->y, -100) << "the lock has flown off";
    EXPECT_TRUE(fizz->visible);
}

TEST(FlowScenario, EnterHeldAtStartIsNotTakenAsTheStartKey)
{
    // Enter stays down for the first few looks at the keyboard, as when the program was started
    // from a file manager with the Enter key.
    class EnterHeldAtFirst : public KeySource
    {
    public:
        explicit EnterHeldAtFirst(KeySource& keys) : keys(keys) {}
        bool sample(int key) override
        {
            // The count rises only when Enter is asked for, because && skips the increment for
            // other keys. Looks one to five report it down; from the sixth on the wrapped source
            // answers.
            if (key == VirtualKey::enter && enterLooks++ < 5)
                return true;
            return keys.sample(key);
        }
        KeySource& keys;
        int enterLooks = 0;
    };

    Scenario scenario;
    EnterHeldAtFirst keys(scenario.platform().keys);
    // Has to come before start(), which is where the program waits for Enter to come up.
    scenario.platform().useKeys(keys);
    std::uint32_t startedAt = scenario.platform().clock.milliseconds();
    scenario.session.start();
    // A sixth look means that the program asked again after the last pretended press and got the
    // real state.
    EXPECT_GE(keys.enterLooks, 6);
    EXPECT_GT(scenario.platform().clock.milliseconds(), startedAt) << "the program waited for the release";
    EXPECT_TRUE(scenario.platform().window.isCreated());
    scenario.runTo(60);
    EXPECT_TRUE(scenario.inIntro());
}

// The system lost Enter's release (wine keeps a key pressed in another program's window down):
// the program waits a moment, then opens its window all the same, and that Enter starts no game.
TEST(FlowScenario, AnEnterThatNeverComesUpDelaysTheStartOnlyAMoment)
{
    class EnterStuck : public KeySource
    {
    public:
        explicit EnterStuck(KeySource& keys) : keys(keys) {}
        // Enter reads as down at every look, so a wait for its release can end only by a time
        // limit.
        bool sample(int key) override { return key == VirtualKey::enter || keys.sample(key); }
        KeySource& keys;
    };

    Scenario scenario;
    EnterStuck keys(scenario.platform().keys);
    scenario.platform().useKeys(keys);
    const std::uint32_t startedAt = scenario.platform().clock.milliseconds();
    scenario.session.start();
    // Waiting moves the headless clock, so this difference measures the wait although hardly any
    // real time passes.
    const std::uint32_t waited = scenario.platform().clock.milliseconds() - startedAt;
    EXPECT_GE(waited, 1000u);
    EXPECT_LE(waited, 3000u) << "a short wait, not one without end";
    EXPECT_TRUE(scenario.platform().window.isCreated());
    scenario.runTo(60);
    EXPECT_TRUE(scenario.inIntro()) << "the stuck Enter is no start key";
}

namespace
{
// The built-in resources with a small song in place of the real one, so that the player's states
// can be followed buffer by buffer.
class ResourcesWithSong : public ProgramResources
{
public:
    // Answers for one numeric resource and hands the rest on. isNumeric() is tested before id(),
    // since a name need not be a number. The bytes returned point into song, so this object has to
    // outlive their readers.
    std::optional<ResourceBytes> find(const ResourceName& name, ResourceType type) const override
    {
        if (type == ResourceType::RcData && name.isNumeric() && name.id() == 239)
            return ResourceBytes{song.data(), static_cast<std::uint32_t>(song.size())};
        return builtInProgramResources().find(name, type);
    }

    std::vector<std::uint8_t> song{
        'M', 'T', 'h', 'd', 0,  0,    0,    6,  0,   0,    0,    1,  0, 96,   'M',  'T',  'r',
        'k', 0,   0,   0,   12, 0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00,
    };
};
}

TEST(FlowScenario, MusicOffStopsTheSongAndOnStartsItFromTheBeginning)
{
    // Declared before the scenario and so destroyed after it, which keeps the song's bytes alive
    // for the whole run.
    ResourcesWithSong resources;
    Scenario scenario;
    scenario.platform().useResources(resources);
    scenario.runTo(5);
    MusicPlayer& music = scenario.game().music();
    ASSERT_EQ(music.state(), MusicPlayer::State::Playing);
    // The address of the first event marks the top of the song. A buffer queued from this address
    // later proves a restart, whereas a resumed song would go on from a later event.
    const StreamEvent* firstEvent = music.events().data();

    scenario.session.program().window().postCommand(menuCommand::music);
    scenario.runTicks(1);
    EXPECT_FALSE(scenario.values().musicOn);
    EXPECT_EQ(music.state(), MusicPlayer::State::Stopped) << "the music stops within one tick";

    // Taken after the stop, so that buffers queued during the first playing are not mistaken for
    // the restart.
    std::size_t callsBefore = scenario.platform().midi.calls().size();
    scenario.session.program().window().postCommand(menuCommand::music);
    scenario.runTicks(1);
    EXPECT_TRUE(scenario.values().musicOn);
    EXPECT_EQ(music.state(), MusicPlayer::State::Playing);
    std::vector<HeadlessMidiStream::Record> calls = scenario.platform().midi.calls();
    bool restartedFromTheTop = false;
    for (std::size_t i = callsBefore; i < calls.size(); ++i)
        if (calls[i].call == HeadlessMidiStream::Call::Queue && calls[i].buffer.events == firstEvent)
            restartedFromTheTop = true;
    EXPECT_TRUE(restartedFromTheTop);
}
