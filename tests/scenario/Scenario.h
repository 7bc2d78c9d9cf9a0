#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "SimScript.h"
#include "SimSession.h"
#include "app/Program.h"
#include "game/Bartender.h"
#include "game/CounterDisplay.h"
#include "game/Customer.h"
#include "game/Game.h"
#include "game/GameWideValues.h"
#include "game/Glass.h"
#include "platform/KeySource.h"

// The real program on the headless platform for one test, run tick by tick through the same
// session as sandolin-sim, with the effects of every tick kept.
class Scenario
{
public:
    explicit Scenario(const std::string& scriptText = "") : session(SimOptions{}, parse(scriptText))
    {
        session.onTick([this](const SimTickReport& report) { effects[report.tick] = report.effects; });
    }

    Game& game() { return session.program().game(); }
    GameWideValues& values() { return game().values(); }
    Bartender& bartender() { return game().bartender(); }
    HeadlessPlatform& platform() { return session.platform(); }
    std::uint32_t tick() const { return session.ticksRun(); }

    void runTo(std::uint32_t lastTick) { session.runTo(lastTick, nullptr); }
    void runTicks(std::uint32_t count) { runTo(tick() + count); }
    // Runs tick by tick until the condition holds after a tick; false when it did not within limit.
    bool runUntil(const std::function<bool()>& condition, std::uint32_t limit)
    {
        for (std::uint32_t i = 0; i < limit; ++i)
        {
            runTicks(1);
            if (condition())
                return true;
        }
        return false;
    }

    bool inIntro() { return game().currentScene() == &game().introScene(); }
    bool inPlay() { return game().currentScene() == &game().playScene(); }
    bool inGameOver() { return game().currentScene() == &game().gameOverScene(); }
    bool frozen() { return game().currentScene() && game().currentScene()->frozen; }

    // From the intro: tap space and run until play runs unfrozen.
    void startPlay()
    {
        runUntil([this] { return inIntro() && !frozen(); }, 10);
        platform().keys.tap(VirtualKey::space);
        runUntil([this] { return inPlay() && !frozen(); }, 10);
    }
    // Holds the space bar for one tick and releases it: one glass on the bartender's counter.
    void serve()
    {
        platform().keys.press(VirtualKey::space);
        runTicks(1);
        platform().keys.release(VirtualKey::space);
        runTicks(1);
    }
    void tapKey(int key)
    {
        platform().keys.tap(key);
        runTicks(1);
    }
    // Steps the bartender down until he stands on the counter; a key must be up for a sample
    // before it can be pressed again.
    void moveBartenderTo(std::int32_t counter)
    {
        for (int step = 0; step < 8 && bartender().bar != counter; ++step)
        {
            tapKey(VirtualKey::down);
            runTicks(1);
        }
    }

    std::vector<Customer*> customers()
    {
        std::vector<Customer*> found;
        ObjectList& levelRoster = values().levelRoster;
        for (GameObject* o = levelRoster.first(); o; o = levelRoster.nextObject())
            if (auto* customer = dynamic_cast<Customer*>(o))
                found.push_back(customer);
        return found;
    }
    std::vector<Glass*> glasses()
    {
        std::vector<Glass*> found;
        ObjectList& levelRoster = values().levelRoster;
        for (GameObject* o = levelRoster.first(); o; o = levelRoster.nextObject())
            if (auto* glass = dynamic_cast<Glass*>(o))
                found.push_back(glass);
        return found;
    }
    bool played(std::uint32_t atTick, int effectId)
    {
        for (int id : effects[atTick])
            if (id == effectId)
                return true;
        return false;
    }
    // Ticks so far in which the effect was played.
    std::vector<std::uint32_t> ticksWith(int effectId)
    {
        std::vector<std::uint32_t> found;
        for (auto& [atTick, ids] : effects)
            for (int id : ids)
                if (id == effectId)
                    found.push_back(atTick);
        return found;
    }
    std::int32_t frameOf(const FrameObject& object)
    {
        for (std::int32_t i = 0; i < object.animation->frameCount(); ++i)
            if (object.animation->frameAt(i) == object.frame)
                return i;
        return -1;
    }

    std::map<std::uint32_t, std::vector<int>> effects;
    SimSession session;

private:
    static SimScript parse(const std::string& text)
    {
        std::string error;
        return SimScriptParser::parse(text, error).value_or(SimScript{});
    }
};
