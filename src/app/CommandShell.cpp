/*
 * Wires the free start-up, command and exit functions to the objects the shell holds. Each command
 * or check gets a context built for that call, made of references and pointers into the shell, the
 * window and the game, so a switched flag changes in the game itself. Window and game are only
 * borrowed and must outlive the calls that use them.
 */
#include "app/CommandShell.h"

#include "app/CommandContext.h"
#include "app/CommandPanel.h"
#include "app/Commands.h"
#include "app/StartupSettings.h"
#include "game/Game.h"
#include "game/ReplayFile.h"
#include "online/ReplayFolder.h"
#include "online/OnlineConfig.h"
#include "online/SettingsStore.h"
#include "ui/GameWindow.h"
#include "platform/ReplayStore.h"
#include "platform/Service.h"
#include "platform/SystemInfo.h"

CommandShell::CommandShell(std::string programTitle, SettingsStore& store)
    : title(std::move(programTitle)), settings(store)
{
}

void CommandShell::openSettings()
{
    ::openSettings(settings, title);
    loadOnlineConfig(settings, OnlineConfig::current());
}

void CommandShell::clearRequests()
{
    // Has to come before prepareRegistration, which puts the play time and replay of a kept score
    // into these requests.
    dialogRequests = DialogRequests{};
}

void CommandShell::prepareRegistration()
{
    ::prepareRegistration(registration, bestScore, settings, dialogRequests, storedTime);
}

void CommandShell::setUpPanel(GameWindow& gameWindow)
{
    window = &gameWindow;
    game.attachWindow(&gameWindow);
    setUpCommandPanel(gameWindow.buttonBar());
}

void CommandShell::loadLanguage(GameWindow& gameWindow)
{
    loadStoredLanguage(table, gameWindow.menu(), &gameWindow.buttonBar(), settings, OnlineConfig::current());
}

void CommandShell::attachGame(Game& attached)
{
    attachedGame = &attached;
    game.attachGame(&attached);
    bestScore.reportTamperingTo(&attached.tamperFlag);
}

void CommandShell::clearInformation()
{
    dialogRequests.infoCaption.reset();
    dialogRequests.infoBody.reset();
}

CommandContext CommandShell::context()
{
    DialogContext dialogs{table, dialogRequests, registration, settings, OnlineConfig::current(),
                          game,  bestScore,      storedTime};
    GameWideValues& values = attachedGame->values();
    return CommandContext{dialogs,
                          window != nullptr ? window->menu() : nullptr,
                          window != nullptr ? window->handle() : nullptr,
                          values.musicOn,
                          values.soundEffectsOn,
                          pages};
}

bool CommandShell::carryOut(std::uint16_t command)
{
    return carryOutCommand(context(), command);
}

void CommandShell::runDialogChecks()
{
    ::runDialogChecks(context());
}

// Reads the play time from the attached game, so it has to run before that game is destroyed; with
// none attached it adds 0.
void CommandShell::savePlayTime()
{
    ::savePlayTime(settings, game.runPlayTime());
}

// Has to run before runDialogChecks in the same pass, which copies lastGameReplay into the request
// of a new best score.
void CommandShell::keepFinishedGame()
{
    std::optional<Replay> replay = attachedGame->takeFinishedReplay();
    if (!replay)
        return;
    // Without a SystemInfo service a default check is stored, so later games do not ask again.
    if (!programCheck)
    {
        programCheck = Service<SystemInfo>::installed()
                           ? ProgramFileCheck::of(Service<SystemInfo>::get().programFilePath())
                           : ProgramFileCheck{};
    }
    replay->programIntegrity = programCheck->integrity;
    replay->programLength = programCheck->length;
    dialogRequests.lastGameReplay = ReplayFile::encode(*replay);
    if (Service<ReplayStore>::installed())
        Service<ReplayStore>::get().save(lastReplayName(), dialogRequests.lastGameReplay);
}
