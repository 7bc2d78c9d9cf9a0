#include "app/Program.h"

#include "game/Game.h"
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
// How often a held Enter is looked at again while the program waits for its release.
constexpr std::uint32_t enterPollMs = 10;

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
    gameWindow->setMenu(mainMenuId);
    gameWindow->setFrameBufferSize(frameWidth, frameHeight);
    shell.setUpPanel(*gameWindow);
    gameWindow->create();
    shell.loadLanguage(*gameWindow);

    theGame = std::make_unique<Game>(*gameWindow);
    gameWindow->attachInput(&theGame->input);
    shell.attachGame(*theGame);
    shell.clearInformation();
}

Program::~Program()
{
    shell.savePlayTime();
    // The panel goes with the window; translations must not be written back into it afterwards.
    shell.strings().attachButtons(nullptr);
    gameWindow.reset();
    theGame.reset();
}

// A program started by pressing Enter must not take that press as the intro's start key.
void Program::waitForEnterRelease()
{
    while (keyDown(VirtualKey::enter))
        Service<SystemClock>::get().sleep(enterPollMs);
}

bool Program::isRunning() const
{
    return !gameWindow->isClosed();
}

void Program::runPass()
{
    gameWindow->pumpMessages();
    // A menu is a modal dialog to the game: the time it was open is not caught up, and what was
    // pressed in it stays there.
    if (gameWindow->takeMenuClosed())
    {
        theGame->resyncClock();
        theGame->input.keyboardController.holdBackDownKeys();
    }
    theGame->tick();
    gameWindow->present();
    carryOut(gameWindow->takeCommand());
    shell.runDialogChecks();
    if (theGame->input.keyboardController.sample(VirtualKey::f1))
        theGame->newGame();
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
