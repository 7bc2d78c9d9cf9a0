#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "HeldOpenDialogHost.h"
#include "HeldOpenMessageBox.h"
#include "SimOptions.h"
#include "SimScript.h"
#include "SimSettingsDirectory.h"
#include "SimTickReport.h"
#include "game/TickObserver.h"
#include "backends/headless/HeadlessPlatform.h"
#include "backends/linux/CurlHttpTransport.h"
#include "online/ReplayFolder.h"
#include "online/SettingsFileBackend.h"
#include "online/SettingsStore.h"

class Program;

// One run of the real program on the headless platform: start-up, main-loop passes that each cost
// a fixed number of virtual milliseconds, and the game, fed with the script's events before the
// input sample of their tick and with its answers whenever a dialog or message box needs one.
// After every tick the state goes to the state output; after the first draw that follows a listed
// tick the frame buffer is written as a PNG. The settings live in files under the settings
// directory; only with a score server named does the run use the network.
class SimSession : private TickObserver
{
public:
    SimSession(SimOptions options, SimScript script);
    ~SimSession() override;

    // The platform can be prepared before start-up, e.g. a key held as the program starts.
    HeadlessPlatform& platform() { return headless; }
    // Makes this session's platform the installed one and runs start-up the first time; the
    // program exists from then on.
    void start();
    // The program ends with the session, with the steps at exit (the play time is stored).
    Program& program() { return *running; }

    // Runs passes until the requested ticks have run, the program quit or a dialog or message box
    // found no fitting answer. state may be null. False when a frame could not be written or an
    // answer was missing; error() says which.
    bool run(std::ostream* state) { return runTo(options.ticks, state); }
    // The same, stopping once tick limit has run; a later call goes on from there.
    bool runTo(std::uint32_t limit, std::ostream* state);
    const std::string& error() const { return failure; }
    // Whether the run stopped because an answer was missing or did not fit.
    bool answersFailed() const { return headless.answers.failed(); }
    std::uint32_t ticksRun() const { return lastTick; }
    const std::filesystem::path& settingsDirectory() const { return settingsFiles.path(); }
    // The replay file of the last game that ended in the run, empty when none has.
    const std::string& lastGameReplay();

    // Called after every tick, after the state was written, with the program in that state and
    // what happened around it since the previous tick.
    using TickWatcher = std::function<void(const SimTickReport& report)>;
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
    SimCaptions currentCaptions();
    void noteCommandOfThisPass();

    SimOptions options;
    SimScript script;
    // Declared before the platform, which hands their services back when it goes.
    SimSettingsDirectory settingsFiles;
    SettingsFileBackend settingsBackend;
    std::unique_ptr<ReplayFolder> replayFolder;
    std::unique_ptr<CurlHttpTransport> scoreServerTransport;
    std::unique_ptr<HeldOpenDialogHost> heldDialogs;
    std::unique_ptr<HeldOpenMessageBox> heldMessageBoxes;
    HeadlessPlatform headless;
    // The program's settings key, opened at its start-up below the settings of this run.
    SettingsStore settingsStore;
    std::unique_ptr<Program> running;
    std::size_t nextEvent = 0;
    std::vector<int> tappedKeys;
    std::vector<std::uint32_t> framesDue;
    std::ostream* stateOutput = nullptr;
    TickWatcher tickWatcher;
    std::uint32_t tickLimit = 0;
    std::uint32_t lastTick = 0;
    std::vector<std::uint16_t> commandsCarriedOut;
    std::optional<SimCaptions> reportedCaptions;
    std::string failure;
};
