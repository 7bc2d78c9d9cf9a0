#include "app/Program.h"

#include <utility>

#include "game/Game.h"
#include "game/ReplayFile.h"
#include "online/SettingsStore.h"
#include "ui/GameWindow.h"
#include "platform/KeySource.h"
#include "platform/ProgramResourceIds.h"
#include "platform/Service.h"
#include "platform/SystemClock.h"
#include "ui/MainMenu.h"

namespace
{
constexpr int windowIconId = resourceId::windowIcon;
constexpr int frameWidth = 420;
constexpr int frameHeight = 263;
// How often a held Enter is looked at again while the program waits for its release, and how long
// it waits at most: a key whose release the system lost (wine keeps a key pressed in another
// program's window down) must not keep the window from opening.
constexpr std::uint32_t enterPollMs = 10;
constexpr std::uint32_t enterWaitLimitMs = 1500;
// A watched game's end stays on the screen for a while: the game-over title drops in and settles.
constexpr std::uint32_t watchedEndTicks = 200;

bool keyDown(int virtualKey)
{
    return Service<KeySource>::get().sample(virtualKey);
}
}

Program::Program(SettingsStore& settings) : shell(title, settings)
{
    shell.openSettings();
    shell.clearRequests();
    waitForEnterRelease();
    shell.prepareRegistration();

    gameWindow = std::make_unique<GameWindow>(title);
    gameWindow->setIcon(windowIconId);
    gameWindow->setMenu(mainMenu());
    gameWindow->setFrameBufferSize(frameWidth, frameHeight);
    shell.setUpPanel(*gameWindow);
    gameWindow->create();
    shell.loadLanguage(*gameWindow);

    theGame = std::make_unique<Game>(*gameWindow);
    gameWindow->attachInput(&theGame->input);
    // An Enter still down after the wait gave up started the program; it is no start key.
    theGame->input.keyboardController.holdBackDownKeys();
    shell.attachGame(*theGame);
    shell.clearInformation();
}

Program::~Program()
{
    // A watched game's play time is the recorded one, not the user's.
    if (!watching)
        shell.savePlayTime();
    // The panel goes with the window; translations must not be written back into it afterwards.
    shell.strings().attachButtons(nullptr);
    gameWindow.reset();
    theGame.reset();
}

// A program started by pressing Enter must not take that press as the intro's start key.
void Program::waitForEnterRelease()
{
    SystemClock& clock = Service<SystemClock>::get();
    const std::uint32_t start = clock.milliseconds();
    while (keyDown(VirtualKey::enter) && clock.milliseconds() - start < enterWaitLimitMs)
        clock.sleep(enterPollMs);
}

bool Program::isRunning() const
{
    return !gameWindow->isClosed();
}

void Program::runPass()
{
    if (watching)
    {
        runWatchingPass();
        return;
    }
    gameWindow->pumpMessages();
    // A menu is a modal dialog to the game: the time it was open is not caught up, and what was
    // pressed in it stays there.
    if (gameWindow->takeMenuClosed())
    {
        theGame->resyncClock();
        theGame->input.keyboardController.holdBackDownKeys();
    }
    theGame->tick();
    shell.keepFinishedGame();
    gameWindow->present();
    carryOut(gameWindow->takeCommand());
    shell.runDialogChecks();
    if (theGame->input.keyboardController.sample(VirtualKey::f1))
        theGame->newGame();
}

void Program::watch(Replay replay)
{
    replayToStart = std::make_unique<Replay>(std::move(replay));
    watching = true;
}

void Program::runWatchingPass()
{
    gameWindow->pumpMessages();
    if (replayToStart && theGame->currentScene() == &theGame->introScene())
    {
        theGame->playBack(std::move(*replayToStart));
        replayToStart.reset();
    }
    theGame->tick();
    if (theGame->outside.playingBack() && !theGame->outside.ticksLeft() && !replayToStart &&
        theGame->currentScene() != &theGame->introScene())
        theGame->endPlayback();
    if (theGame->outside.playbackEnded() && !watchedEnd)
        watchedEnd = theGame->ticksRun();
    gameWindow->present();
    // Only quitting is carried out: the watched game must not be disturbed.
    if (gameWindow->takeCommand() == menuCommand::quit || keyDown(VirtualKey::escape) ||
        (watchedEnd && theGame->ticksRun() - *watchedEnd >= watchedEndTicks))
        gameWindow->markClosed();
}

void Program::carryOut(std::uint16_t command)
{
    switch (command)
    {
    case menuCommand::newGame:
        theGame->newGame();
        break;
    case menuCommand::start:
        if (theGame->canStart)
            theGame->startRequested = true;
        break;
    case menuCommand::quit:
        gameWindow->markClosed();
        break;
    default:
        shell.carryOut(command);
        break;
    }
}

int runProgram()
{
    Program program(SettingsStore::instance());
    while (program.isRunning())
        program.runPass();
    return 0;
}

namespace
{
bool readReplayFile(const std::filesystem::path& path, Replay& replay, std::string& error)
{
    std::string bytes;
    if (!ReplayFile::read(path, bytes, error) || !ReplayFile::decode(bytes, replay, error))
        return false;
    error = ReplayFile::versionProblem(replay);
    return error.empty();
}

}

int runProgramWatching(const std::filesystem::path& replayFile, std::string& error)
{
    Replay replay;
    if (!readReplayFile(replayFile, replay, error))
        return 1;
    Program program(SettingsStore::instance());
    program.watch(std::move(replay));
    while (program.isRunning())
        program.runPass();
    return 0;
}
