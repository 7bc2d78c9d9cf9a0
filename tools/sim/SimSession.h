#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "SimOptions.h"
#include "SimScript.h"
#include "app/TickObserver.h"
#include "backends/headless/HeadlessPlatform.h"

class Program;

// One run of the real program on the headless platform: start-up, main-loop passes that each cost
// a fixed number of virtual milliseconds, and the game, fed with the script's events before the
// input sample of their tick. After every tick the state goes to the state output; after the first
// draw that follows a listed tick the frame buffer is written as a PNG.
class SimSession : private TickObserver
{
public:
    SimSession(SimOptions options, SimScript script);
    ~SimSession() override;

    // The platform can be prepared before start-up, e.g. a key held as the program starts.
    HeadlessPlatform& platform() { return headless; }
    // Runs start-up; the program exists from then on.
    void start();
    Program& program() { return *running; }

    // Runs passes until the requested ticks have run or the program quit. state may be null.
    // False when a frame could not be written; error() says which.
    bool run(std::ostream* state) { return runTo(options.ticks, state); }
    // The same, stopping once tick limit has run; a later call goes on from there.
    bool runTo(std::uint32_t limit, std::ostream* state);
    const std::string& error() const { return failure; }
    std::uint32_t ticksRun() const { return lastTick; }

    // Called after every tick, after the state was written, with the program in that state and
    // the effects played during the tick.
    using TickWatcher = std::function<void(std::uint32_t tick, const std::vector<int>& effects)>;
    void onTick(TickWatcher watcher) { tickWatcher = std::move(watcher); }

    // The file name of a frame written after the given tick.
    static std::string frameFileName(std::uint32_t tick);

private:
    void beforeInputSample(std::uint32_t tick) override;
    void afterInputSample(std::uint32_t tick) override;
    void tickDone(std::uint32_t tick) override;
    void frameDrawn() override;

    void apply(const SimEvent& event);
    bool counts(std::uint32_t tick) const { return tick <= tickLimit; }

    SimOptions options;
    SimScript script;
    HeadlessPlatform headless;
    std::unique_ptr<Program> running;
    std::size_t nextEvent = 0;
    std::vector<int> tappedKeys;
    std::vector<std::uint32_t> framesDue;
    std::ostream* stateOutput = nullptr;
    TickWatcher tickWatcher;
    std::uint32_t tickLimit = 0;
    std::uint32_t lastTick = 0;
    std::string failure;
};
