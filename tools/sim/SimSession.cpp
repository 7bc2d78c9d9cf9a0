#include "SimSession.h"

#include <cstdio>
#include <filesystem>

#include "PngWriter.h"
#include "SimStateWriter.h"
#include "app/Program.h"
#include "game/Game.h"
#include "gfx/FrameBuffer.h"
#include "platform/GameWindow.h"
#include "platform/KeyboardController.h"

SimSession::SimSession(SimOptions simOptions, SimScript simScript)
    : options(std::move(simOptions)), script(std::move(simScript)), headless(options.clockStart)
{
}

SimSession::~SimSession()
{
    if (running)
        running->game().setObserver(nullptr);
}

void SimSession::start()
{
    if (running)
        return;
    running = std::make_unique<Program>();
    running->game().setObserver(this);
}

bool SimSession::runTo(std::uint32_t limit, std::ostream* state)
{
    start();
    tickLimit = limit;
    stateOutput = state;
    if (!options.framesDirectory.empty())
    {
        std::error_code ignored;
        std::filesystem::create_directories(options.framesDirectory, ignored);
    }
    while (failure.empty() && running->isRunning() && lastTick < tickLimit)
    {
        running->runPass();
        headless.clock.advance(options.passMs);
    }
    stateOutput = nullptr;
    return failure.empty();
}

void SimSession::beforeInputSample(std::uint32_t tick)
{
    // Effects played between ticks belong to no tick.
    headless.effects.takePlayed();
    while (nextEvent < script.events.size() && script.events[nextEvent].tick <= tick)
    {
        const SimEvent& event = script.events[nextEvent++];
        if (event.tick == tick)
            apply(event);
    }
}

void SimSession::apply(const SimEvent& event)
{
    int key = static_cast<int>(event.argument);
    switch (event.verb)
    {
    case SimEvent::Verb::Down:
        headless.keys.press(key);
        break;
    case SimEvent::Verb::Up:
        headless.keys.release(key);
        break;
    case SimEvent::Verb::Tap:
        headless.keys.press(key);
        tappedKeys.push_back(key);
        break;
    case SimEvent::Verb::Command:
        running->window().postCommand(static_cast<std::uint16_t>(event.argument));
        break;
    case SimEvent::Verb::Focus:
        // The message pump of this pass has already looked; the change counts from this sample on.
        headless.window.setForeground(event.argument != 0);
        windowInForeground = event.argument != 0;
        break;
    }
}

void SimSession::afterInputSample(std::uint32_t)
{
    for (int key : tappedKeys)
        headless.keys.release(key);
    tappedKeys.clear();
}

void SimSession::tickDone(std::uint32_t tick)
{
    if (!counts(tick))
        return;
    lastTick = tick;
    std::vector<int> effects = headless.effects.takePlayed();
    if (stateOutput)
        SimStateWriter::write(*stateOutput, running->game(), tick, effects);
    if (!options.framesDirectory.empty() && options.wantsFrameAt(tick))
        framesDue.push_back(tick);
    if (tickWatcher)
        tickWatcher(tick, effects);
}

void SimSession::frameDrawn()
{
    const FrameBuffer& frame = FrameBuffer::instance();
    for (std::uint32_t tick : framesDue)
    {
        std::string path = (std::filesystem::path(options.framesDirectory) / frameFileName(tick)).string();
        if (!PngWriter::write(path, frame.pixels, frame.width, frame.height, PngWriter::Channels::Rgb) &&
            failure.empty())
            failure = "cannot write " + path;
    }
    framesDue.clear();
}

std::string SimSession::frameFileName(std::uint32_t tick)
{
    char name[32];
    std::snprintf(name, sizeof name, "tick-%05u.png", static_cast<unsigned>(tick));
    return name;
}
