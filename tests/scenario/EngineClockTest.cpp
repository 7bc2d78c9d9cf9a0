/*
 * Drives the engine's fixed-period tick loop with a clock moved by hand and checks how many
 * updates, draws and milliseconds of sleep each pass yields. A test advances the clock, calls
 * tick() and compares the counters before and after, so real time plays no part. The fixture
 * installs the clock and the key source as services, then builds an engine that counts its ticks
 * in an overridden update() and its draws through the observer hook. Later tests cover clock wrap,
 * scene switching and the accounting of play time.
 */
#include <gtest/gtest.h>

#include "game/Engine.h"
#include "game/TickObserver.h"
#include "backends/headless/HeadlessClock.h"
#include "backends/headless/HeadlessKeySource.h"
#include "objects/Scene.h"
#include "platform/KeyboardController.h"
#include "platform/Service.h"

namespace
{
// Registers itself as its own observer. The TickObserver base is destroyed before Engine, so the
// destructor clears the pointer first; otherwise Engine's destructor would run with a dangling
// observer.
class CountingEngine : public Engine, private TickObserver
{
public:
    CountingEngine() { setObserver(this); }
    ~CountingEngine() override { setObserver(nullptr); }

    int updates = 0;
    int draws = 0;
    // Where the current scene stood in each update.
    std::vector<Scene*> scenesSeen;

protected:
    void update() override
    {
        ++updates;
        scenesSeen.push_back(currentScene());
    }

private:
    void beforeInputSample(std::uint32_t) override {}
    void afterInputSample(std::uint32_t) override {}
    void tickDone(std::uint32_t) override {}
    void frameDrawn() override { ++draws; }
};

// Members are built in the order declared and destroyed in reverse, so both services are in place
// while the engine is constructed and stay until it is gone. Moving the engine above them would
// break that.
class EngineClock : public testing::Test
{
protected:
    HeadlessClock clock{5000};
    HeadlessKeySource keys;
    ScopedService<SystemClock> clockService{clock};
    ScopedService<KeySource> keyService{keys};
    CountingEngine engine;
    Scene scene;

    // The scene is merely queued here; a later tick makes it current, so the tests make a pass or
    // two before they rely on it.
    void SetUp() override { engine.setNextScene(&scene); }
};
}

// The first tick() comes at elapsed time 0 and runs nothing, so 101 calls give 100 ticks. Each
// later call finds one whole period of 40 ms gone and has no reason to sleep.
TEST_F(EngineClock, PassesOfOneTickRunOneTickEachAndSkipNone)
{
    engine.tick();
    for (int pass = 0; pass < 100; ++pass)
    {
        clock.advance(40);
        int before = engine.updates;
        engine.tick();
        EXPECT_EQ(engine.updates, before + 1);
    }
    EXPECT_EQ(engine.ticksRun(), 100u);
    EXPECT_EQ(clock.totalSlept(), 0u);
}

// A tick runs once the elapsed time has passed the time due, which then moves on by 40. At 15 ms
// the tick due at 0 runs; at 30 the one due at 40 is early, so the pass sleeps 10 ms; 15 more make
// 55 and it runs.
TEST_F(EngineClock, ShortPassesAlternateBetweenATickAndADrawOnly)
{
    engine.tick();
    std::vector<int> ticksPerPass;
    for (int pass = 0; pass < 8; ++pass)
    {
        clock.advance(15);
        int before = engine.updates;
        engine.tick();
        ticksPerPass.push_back(engine.updates - before);
    }
    // An early pass sleeps exactly until the next tick is due.
    EXPECT_EQ(ticksPerPass, (std::vector<int>{1, 0, 1, 0, 1, 0, 1, 0}));
    EXPECT_EQ(clock.milliseconds() - engine.origin(), 8u * 15 + 4 * 10);
    EXPECT_EQ(engine.draws, 8) << "no draw before the first scene is current, then one per pass";
}

TEST_F(EngineClock, AStallIsCaughtUpInOneBurstAndDrawnOnce)
{
    engine.tick();
    clock.advance(40);
    engine.tick();
    int draws = engine.draws;
    clock.advance(1000);
    int before = engine.updates;
    engine.tick();
    // The gap of 1000 ms holds 25 periods of 40 ms, and none of them is dropped.
    EXPECT_EQ(engine.updates - before, 25);
    EXPECT_EQ(engine.draws, draws + 1);
}

TEST_F(EngineClock, ResynchronisingAfterADialogDropsTheMissedTicks)
{
    engine.tick();
    clock.advance(40);
    engine.tick();
    clock.advance(10000);
    // Without this call the 10000 ms would be made up as 250 ticks in one pass. One tick may still
    // be due afterwards, hence an upper bound below.
    engine.resyncClock();
    int before = engine.updates;
    engine.tick();
    EXPECT_LE(engine.updates - before, 1);
}

TEST_F(EngineClock, TheClockWrapsWithoutAHitch)
{
    // Starts 101 ms short of the wrap, so the third advance, 120 ms in all, leaves the clock
    // reading 19.
    HeadlessClock wrapping{0xFFFFFFFFu - 100};
    ScopedService<SystemClock> wrappingService(wrapping);
    CountingEngine nearTheEnd;
    nearTheEnd.setNextScene(&scene);
    for (int pass = 0; pass < 10; ++pass)
    {
        wrapping.advance(40);
        nearTheEnd.tick();
    }
    EXPECT_EQ(nearTheEnd.updates, 10);
}

// After 2^32 ms of running the elapsed time wraps a few ticks before the time due does; the
// passes across that point must go on ticking, not sleep until the due time wraps as well.
TEST_F(EngineClock, RunningForFortyNineDaysKeepsTheTicksComing)
{
    engine.tick();
    // Leaves 201 ms until 2^32 ms have gone by, so the sixth pass of the loop, at 240 ms, crosses
    // that point.
    clock.advance(0xFFFFFFFFu - 200);
    engine.resyncClock();
    engine.tick();
    for (int pass = 0; pass < 20; ++pass)
    {
        clock.advance(40);
        std::uint64_t sleptBefore = clock.totalSlept();
        int before = engine.updates;
        engine.tick();
        EXPECT_EQ(engine.updates - before, 1) << "pass " << pass;
        // A due time mistaken for one far ahead would show up here as an enormous sleep.
        EXPECT_LE(clock.totalSlept() - sleptBefore, Engine::defaultTickPeriodMs) << "pass " << pass;
    }
}

TEST_F(EngineClock, ASceneSwitchWaitsForTheFreezeAndStartsWithCleanKeys)
{
    Scene next;
    engine.tick();
    clock.advance(40);
    engine.tick();
    ASSERT_EQ(engine.currentScene(), &scene);
    scene.freeze(20);
    engine.setNextScene(&next);
    int frozenTicks = 0;
    // The limit of 100 ends the loop if the switch does not come.
    while (engine.currentScene() == &scene && frozenTicks < 100)
    {
        // Space stays down through the freeze, so the new scene starts with a key held from the
        // old one.
        keys.press(VirtualKey::space);
        clock.advance(40);
        engine.tick();
        ++frozenTicks;
    }
    // freeze(20) holds the scene for 21 steps; the switch comes in the step that ends it.
    EXPECT_EQ(frozenTicks, 21);
    EXPECT_EQ(engine.scenesSeen.back(), &next) << "update sees the new scene in the switching tick";
    EXPECT_EQ(engine.input.keyboardController.fireHeld, 0);
    EXPECT_EQ(engine.input.keyboardController.lockOut, 1);
    clock.advance(40);
    engine.tick();
    EXPECT_EQ(engine.input.keyboardController.firePressed, 0) << "the first sample after the switch is discarded";
    clock.advance(40);
    engine.tick();
    EXPECT_EQ(engine.input.keyboardController.firePressed, 1) << "a key still held counts as newly pressed";
}

TEST_F(EngineClock, ThePlayClockMeasuresOnlyWhilePlaying)
{
    engine.stopPlayClock();
    EXPECT_EQ(engine.gamePlayTime, 0u);

    engine.startPlayClock();
    clock.advance(300);
    // A second start within an interval loses nothing: 300 + 200 ms count as 500.
    engine.startPlayClock();
    clock.advance(200);
    engine.stopPlayClock();
    EXPECT_EQ(engine.gamePlayTime, 500u);
    EXPECT_EQ(engine.runPlayTime, 500u);

    // From here tick() works the play clock from inPlay: the first pass opens an interval and the
    // second closes it 1000 ms later.
    engine.inPlay = true;
    engine.tick();
    clock.advance(1000);
    engine.inPlay = false;
    engine.tick();
    EXPECT_EQ(engine.gamePlayTime, 1500u);

    engine.resetForNewGame();
    EXPECT_EQ(engine.gamePlayTime, 0u);
    EXPECT_EQ(engine.runPlayTime, 1500u);
}

namespace
{
// An engine whose update puts the play scene in or out of the current place, as the game's does.
class PlayingEngine : public Engine
{
public:
    bool playing = false;

protected:
    void update() override { inPlay = playing; }
};
}

// The interval opens in the pass whose update turns inPlay on, so the 40 ms before it do not
// count. A check made just before the updates would notice the end of play one pass late.
TEST_F(EngineClock, EveryPlayIntervalCountsByTheEndOfThePassThatClosesIt)
{
    PlayingEngine game;
    game.setNextScene(&scene);
    game.tick();
    game.playing = true;
    clock.advance(40);
    game.tick();
    clock.advance(1000);
    game.playing = false;
    game.tick();
    EXPECT_EQ(game.gamePlayTime, 1000u) << "read right after the pass in which play ended";
    EXPECT_EQ(game.runPlayTime, 1000u);

    // A game left for a new one in the middle of play: its interval stays in the run's time.
    game.playing = true;
    clock.advance(40);
    game.tick();
    clock.advance(500);
    // The open 500 ms go to the run's total, giving 1000 + 500, while the game's total is cleared.
    // The interval is closed by this, so the next pass must not add it again.
    game.resetForNewGame();
    EXPECT_EQ(game.gamePlayTime, 0u);
    EXPECT_EQ(game.runPlayTime, 1500u);
    game.playing = false;
    clock.advance(40);
    game.tick();
    EXPECT_EQ(game.runPlayTime, 1500u) << "the interval is counted once";
}
