#include "game/Engine.h"

#include "game/TickObserver.h"
#include "gfx/FrameBuffer.h"
#include "objects/Scene.h"
#include "platform/Service.h"
#include "platform/SystemClock.h"

namespace
{
SystemClock& systemClock()
{
    return Service<SystemClock>::get();
}
}

Engine::Engine() : clockOrigin(systemClock().milliseconds())
{
    input.keyboardController.sampler = &outside;
    resyncClock();
}

Engine::~Engine() = default;

void Engine::tick()
{
    followPlayScene();

    // Asked on every pass and never released, so that sleeping stays accurate to a millisecond.
    systemClock().requestTimerPeriod(systemClock().timerCapabilities().minimumPeriod);

    std::int32_t early = millisecondsUntilNextTick();
    if (early > 0)
        systemClock().sleep(static_cast<std::uint32_t>(early));
    else if (early < 0)
    {
        runDueTicks();
        // Whatever reads the play times after this pass (the best-score check right after a game
        // over) must find the game that just ended in them.
        followPlayScene();
    }

    drawCurrentScene();
}

// There is no limit on catching up: after a stall every missed tick runs before the next draw.
void Engine::runDueTicks()
{
    do
    {
        runOneTick();
        ticksDone += 1;
    } while (millisecondsUntilNextTick() < 0);
}

// The millisecond clock and the tick count both wrap after 2^32 ms, not at the same moment; their
// signed difference stays right across either wrap.
std::int32_t Engine::millisecondsUntilNextTick() const
{
    std::uint32_t elapsed = systemClock().milliseconds() - clockOrigin;
    std::uint32_t due = ticksDone * tickPeriodMs;
    return static_cast<std::int32_t>(due - elapsed);
}

void Engine::runOneTick()
{
    std::uint32_t number = ticksRunCount + 1;
    if (observer)
        observer->beforeInputSample(number);
    outside.beginTick(input.keyboardController);
    input.keyboardController.update();
    input.pointerController.update();
    if (observer)
        observer->afterInputSample(number);
    switchSceneIfAllowed();
    update();
    outside.endTick();
    ticksRunCount = number;
    if (observer)
        observer->tickDone(number);
}

// The old scene is stepped in the tick of the switch and the new one from the next tick on, so a
// freeze of the old scene holds the switch back until it ends.
void Engine::switchSceneIfAllowed()
{
    if (next == nullptr)
        return;
    if (current)
        current->step();
    if ((current == nullptr || !current->frozen) && next != current)
    {
        current = next;
        current->admitPending();
        input.keyboardController.reset();
        input.pointerController.reset();
    }
}

void Engine::drawCurrentScene()
{
    if (next == nullptr || current == nullptr)
        return;
    FrameBuffer::instance().setPalette(current->palette);
    current->draw();
    outside.noteDraw();
    if (observer)
        observer->frameDrawn();
}

void Engine::resyncClock()
{
    ticksDone = (systemClock().milliseconds() - clockOrigin) / tickPeriodMs;
}

void Engine::setNextScene(Scene* scene)
{
    next = scene;
}

void Engine::followPlayScene()
{
    if (inPlay)
        startPlayClock();
    else
        stopPlayClock();
}

void Engine::resetForNewGame()
{
    // A game left for a new one in the middle of play still counts in the run's play time.
    stopPlayClock();
    finishGame(false);
    tamperFlag = false;
    gamePlayTime = 0;
    playClockStart = 0;
    inPlay = false;
    startRequested = false;
    canStart = true;
    gameFinished = true;
}

void Engine::startPlayClock()
{
    if (playClockStart == 0)
        playClockStart = outside.clock(ClockUse::playClock);
}

void Engine::stopPlayClock()
{
    if (playClockStart == 0)
        return;
    gamePlayTime += outside.clock(ClockUse::playClock) - playClockStart;
    runPlayTime += outside.clock(ClockUse::playClock) - playClockStart;
    playClockStart = 0;
    // The game's record ends with its play time: when the play clock stops after the game over.
    if (gameFinished)
        finishGame(true);
}

void Engine::finishGame(bool gameOver)
{
    if (!outside.inGame())
        return;
    ReplayOutcome outcome;
    outcome.gameOver = gameOver;
    outcome.playTimeMs = gamePlayTime;
    describeOutcome(outcome);
    outside.endGame(outcome);
}

bool Engine::playRecordedTick(bool draw)
{
    if (!outside.ticksLeft())
        return false;
    if (draw)
    {
        for (std::uint32_t frame = outside.nextDraws(); frame > 0; --frame)
            drawCurrentScene();
    }
    runTickNow();
    return true;
}

void Engine::runTickNow()
{
    runOneTick();
    ticksDone += 1;
    followPlayScene();
}

void Engine::endPlayback()
{
    if (!outside.playingBack())
        return;
    stopPlayClock();
    finishGame(gameFinished);
}
