#pragma once

#include <cstdint>

#include "game/OutsideReads.h"
#include "platform/InputState.h"

class Scene;
class TickObserver;

// The fixed-rate game clock: a tick every 40 ms measured from a fixed origin, so the game runs at
// the same speed on any machine. Each call of tick sleeps when it is early, runs every tick that is
// due when it is late, and then draws the current scene once. A tick samples the input, steps the
// current scene, switches scenes when one is named and the current one is not frozen, and runs
// the game's update.
class Engine
{
public:
    Engine();
    virtual ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // One pass of the clock, called once per main-loop pass.
    void tick();
    // Forgets the ticks that fell due since the last pass (after a modal dialog), so that they
    // are skipped rather than caught up.
    void resyncClock();
    // The switch happens inside a later tick, once the current scene is not frozen.
    void setNextScene(Scene* scene);
    Scene* currentScene() const { return current; }
    void resetForNewGame();
    void startPlayClock();
    void stopPlayClock();

    // Ticks run since construction; unlike ticksDone it is never rewritten.
    std::uint32_t ticksRun() const { return ticksRunCount; }
    std::uint32_t origin() const { return clockOrigin; }

    void setObserver(TickObserver* tickObserver) { observer = tickObserver; }

    // A replay's ticks, one at a time and without the clock: the frames drawn before the tick
    // (when draw is set), the tick, the play clock. False once no recorded tick is left.
    bool playRecordedTick(bool draw);
    // One tick now, as the clock would run it, and the play clock after it.
    void runTickNow();
    void drawFrame() { drawCurrentScene(); }
    // A played-back game whose ticks are all used up ends here, as its recording ended.
    void endPlayback();
    // The replay of the last game that ended (by game over, or left for a new one), once.
    std::optional<Replay> takeFinishedReplay() { return outside.takeFinished(); }

    // The start command arrived while the intro was current.
    bool startRequested = false;
    // The intro is current and not frozen, so the start command is accepted.
    bool canStart = false;
    // No game is in progress; a finished game's score may be registered.
    bool gameFinished = false;
    // The play scene is current; drives the play clock.
    bool inPlay = false;
    // Milliseconds played in the current game, and since the engine started; the play clock adds
    // to both whenever the play scene stops being current.
    std::uint32_t gamePlayTime = 0;
    std::uint32_t runPlayTime = 0;
    // Raised by a guarded counter of this game that found its value altered; a registration sends
    // it, a new game clears it.
    bool tamperFlag = false;
    // Sampled once per tick; the window feeds the pointer and the foreground state.
    InputState input;
    // Everything the game reads from outside goes through here, to be recorded or played back.
    OutsideReads outside;

    static constexpr std::uint32_t defaultTickPeriodMs = 40;

protected:
    // The game logic of one tick.
    virtual void update() = 0;
    // Where the game stands (score, level, lives), for the record of a game that ends.
    virtual void describeOutcome(ReplayOutcome&) {}
    // A game being recorded or played back has ended.
    void finishGame(bool gameOver);

private:
    // The play clock runs while the play scene is current, measured at the edges of the ticks.
    void followPlayScene();
    std::int32_t millisecondsUntilNextTick() const;
    void runDueTicks();
    void runOneTick();
    void switchSceneIfAllowed();
    void drawCurrentScene();

    std::uint32_t ticksDone = 0;
    std::uint32_t tickPeriodMs = defaultTickPeriodMs;
    std::uint32_t clockOrigin = 0;
    Scene* current = nullptr;
    Scene* next = nullptr;
    std::uint32_t playClockStart = 0;
    std::uint32_t ticksRunCount = 0;
    TickObserver* observer = nullptr;
};
