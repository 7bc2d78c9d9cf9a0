#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "PictureSets.h"
#include "backends/headless/HeadlessEffectPlayer.h"
#include "backends/headless/HeadlessKeySource.h"
#include "game/Bartender.h"
#include "game/CounterDisplay.h"
#include "game/GameWideValues.h"
#include "game/Glass.h"
#include "game/LevelObjects.h"
#include "objects/Scene.h"
#include "platform/EffectPlayer.h"
#include "platform/KeyboardController.h"
#include "platform/KeySource.h"
#include "platform/Service.h"
#include "platform/SystemClock.h"

// A millisecond clock that stands still until the test moves it.
class StillClock : public SystemClock
{
public:
    std::uint32_t milliseconds() override { return now; }
    void sleep(std::uint32_t ms) override { now += ms; }
    TimerCapabilities timerCapabilities() override { return {}; }
    void requestTimerPeriod(std::uint32_t) override {}

    std::uint32_t now = 1000000;
};

// The play field without the game: a running scene with the bartender on scripted keys, game-wide
// values of its own pointing at this fixture's objects, recorded effects, and a still clock. The
// test plays the game's part itself, adding customers and glasses and stepping tick by tick.
class BarFixture : public ::testing::Test
{
protected:
    BarFixture() : clockService(clock), effectService(effects), keyService(keys), scoreDisplay(&digitSet)
    {
        fillSet(bartenderSet, 7, 8, 8);
        fillSet(customerSet, 30, 8, 8);
        fillSet(digitSet, 10, 14, 15);
        values.score = &scoreDisplay;
        values.levelStartTime.set(static_cast<std::int32_t>(clock.now));

        bar = new Bartender(values, &bartenderSet);
        bar->controller = &keyboard;
        values.bartender = bar;
        scene.addPermanent(bar);
        // A new scene's first step only ends its initial freeze, and a new keyboard discards its
        // first sample: both are used up here so that tick 1 is a real tick. The engine admits the
        // objects of a scene when it becomes current.
        scene.step();
        scene.admitPending();
        keyboard.update();
    }

    ~BarFixture() override { clearLevelLists(values); }

    // One game tick as the engine runs it: sample the keys, step the scene.
    void tick()
    {
        keyboard.update();
        scene.step();
    }

    void ticks(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            tick();
        }
    }

    Customer* addCustomer(std::int32_t index, std::int32_t kind)
    {
        return addCustomerToLevel(values, scene, &customerSet, index, kind);
    }

    Glass* addGlass(std::int32_t counter) { return addGlassToLevel(values, scene, &bartenderSet, counter); }

    // A glass already on its way: a full one sliding left, or an empty one sliding right.
    Glass* addGlassAt(std::int32_t counter, float x, bool empty)
    {
        Glass* glass = addGlass(counter);
        glass->empty = empty;
        glass->setXY(x, glass->y);
        return glass;
    }

    std::int32_t bartenderFrame() const { return frameIndexOf(bartenderSet, bar->frame); }
    std::int32_t glassFrame(const Glass& glass) const { return frameIndexOf(bartenderSet, glass.frame); }

    StillClock clock;
    ScopedService<SystemClock> clockService;
    HeadlessEffectPlayer effects;
    ScopedService<EffectPlayer> effectService;
    HeadlessKeySource keys;
    ScopedService<KeySource> keyService;
    KeyboardController keyboard;
    AnimationSet bartenderSet;
    AnimationSet customerSet;
    AnimationSet digitSet;
    CounterDisplay scoreDisplay;
    GameWideValues values;
    Scene scene;
    Bartender* bar = nullptr;
};
