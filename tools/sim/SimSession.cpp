#include "SimSession.h"

#include <cstdio>
#include <filesystem>
#include <utility>

#include "PngWriter.h"
#include "SimAnswerLine.h"
#include "SimStateWriter.h"
#include "app/Program.h"
#include "backends/headless/HeadlessMenu.h"
#include "game/Game.h"
#include "gfx/FrameBuffer.h"
#include "online/OnlineConfig.h"
#include "ui/GameWindow.h"

SimSession::SimSession(SimOptions simOptions, SimScript simScript)
    : options(std::move(simOptions)), script(std::move(simScript)), settingsFiles(options.settingsDirectory),
      settingsBackend(settingsFiles.path()), headless(options.clockStart)
{
    // Without a directory of its own the run keeps its settings in memory, which forgets them
    // at its end just as a removed directory would.
    if (!settingsFiles.path().empty())
        headless.useSettings(settingsBackend);
    // In a directory that outlives the run, the replays lie beside the settings, as on the
    // desktop, so that the next run finds them; otherwise they stay in memory.
    if (!options.settingsDirectory.empty())
    {
        replayFolder = std::make_unique<ReplayFolder>(settingsFiles.path() / "replays");
        headless.useReplays(*replayFolder);
    }
    headless.system = HeadlessSystemInfo(options.programFile);
    if (options.scoreServer)
    {
        scoreServerTransport = std::make_unique<CurlHttpTransport>();
        headless.useHttpTransport(*scoreServerTransport);
    }
    if (options.answerMs != 0)
    {
        heldDialogs = std::make_unique<HeldOpenDialogHost>(headless.dialogs, headless.clock, options.answerMs);
        heldMessageBoxes =
            std::make_unique<HeldOpenMessageBox>(headless.messageBoxes, headless.clock, options.answerMs);
        headless.useDialogs(*heldDialogs);
        headless.useMessageBoxes(*heldMessageBoxes);
    }
    // The parser has checked the answers; one that is still not valid stops the run at once.
    for (const std::string& answer : script.answers)
    {
        std::string problem;
        if (std::optional<ScriptedAnswer> parsed = parseAnswerLine(answer, problem))
            headless.answers.add(std::move(*parsed));
        else
            headless.answers.markFailed("the answer \"" + answer + "\" is not valid: " + problem);
    }
}

// The program ends on its own platform, even when another session's ran last.
SimSession::~SimSession()
{
    headless.makeCurrent();
    if (running)
        running->game().setObserver(nullptr);
}

void SimSession::start()
{
    headless.makeCurrent();
    if (running)
        return;
    // The configuration is process-wide: a run starts from the built-in hosts, not from what an
    // earlier run in the same process read.
    OnlineConfig::current() = OnlineConfig{};
    running = std::make_unique<Program>(settingsStore);
    if (options.scoreServer)
    {
        OnlineConfig::current().scoreServerHost = options.scoreServer->host;
        OnlineConfig::current().scoreServerPort = options.scoreServer->port;
        OnlineConfig::current().httpTimeouts = options.serverTimeouts;
    }
    running->game().setObserver(this);
}

// Sessions may take turns in one process: each runs its passes on its own platform.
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
        if (headless.answers.failed())
            failure = headless.answers.failure();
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
    case SimEvent::Verb::Menu:
        headless.window.holdMenuOpen(event.argument);
        break;
    case SimEvent::Verb::Focus:
        // The message pump of this pass has already looked; the change counts from this sample on.
        headless.window.setForeground(event.argument != 0);
        running->game().input.keyboardController.windowInForeground = event.argument != 0;
        break;
    }
}

void SimSession::afterInputSample(std::uint32_t)
{
    for (int key : tappedKeys)
        headless.keys.release(key);
    tappedKeys.clear();
}

SimCaptions SimSession::currentCaptions()
{
    SimCaptions captions;
    if (HeadlessMenu* menu = headless.window.headlessMenu())
        captions.menu = menu->textsInWalkOrder();
    for (BarButton* button : running->window().buttonBar().buttons())
        captions.buttons.push_back(button->caption());
    return captions;
}

void SimSession::tickDone(std::uint32_t tick)
{
    if (!counts(tick))
        return;
    lastTick = tick;
    SimTickReport report;
    report.tick = tick;
    report.effects = headless.effects.takePlayed();
    report.commands = std::exchange(commandsCarriedOut, {});
    report.dialogs = headless.dialogs.takeNewIds();
    report.messageBoxes = headless.messageBoxes.takeNewCaptions();
    report.urls = headless.urls.takeOpened();
    SimCaptions captions = currentCaptions();
    if (captions != reportedCaptions)
    {
        report.captions = captions;
        reportedCaptions = std::move(captions);
    }
    if (stateOutput)
        SimStateWriter::write(*stateOutput, *running, report);
    if (!options.framesDirectory.empty() && options.wantsFrameAt(tick))
        framesDue.push_back(tick);
    if (tickWatcher)
        tickWatcher(report);
}

// The pass takes the stored command right after this draw, so the command in the store now is
// the one this pass carries out. Taking it and storing it again leaves the store as it was.
void SimSession::noteCommandOfThisPass()
{
    GameWindow& window = running->window();
    std::uint16_t command = window.takeCommand();
    if (command == 0)
        return;
    window.postCommand(command);
    commandsCarriedOut.push_back(command);
}

void SimSession::frameDrawn()
{
    noteCommandOfThisPass();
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

const std::string& SimSession::lastGameReplay()
{
    start();
    return running->commands().lastGameReplay();
}
