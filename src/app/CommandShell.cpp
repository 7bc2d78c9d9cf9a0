#include "app/CommandShell.h"

#include "app/CommandContext.h"
#include "app/CommandPanel.h"
#include "app/Commands.h"
#include "game/Engine.h"
#include "app/StartupSettings.h"
#include "audio/MusicPlayer.h"
#include "audio/SoundEffects.h"
#include "game/GameWideValues.h"
#include "online/OnlineConfig.h"
#include "online/RegistrationRecord.h"
#include "online/SettingsStore.h"
#include "ui/GameWindow.h"
#include "ui/StringTable.h"

CommandShell::CommandShell(std::string title) : title(std::move(title)) {}

void CommandShell::openSettings()
{
    ::openSettings(SettingsStore::instance(), title);
    loadOnlineConfig(SettingsStore::instance(), OnlineConfig::current());
}

void CommandShell::clearRequests()
{
    musicOn = true;
    soundEffectsOn = true;
    dialogRequests = DialogRequests{};
}

void CommandShell::prepareRegistration()
{
    ::prepareRegistration(RegistrationRecord::instance(), bestScore, SettingsStore::instance(), dialogRequests,
                          storedTime);
}

void CommandShell::setUpPanel(GameWindow& gameWindow)
{
    window = &gameWindow;
    game.attachWindow(&gameWindow);
    setUpCommandPanel(gameWindow.buttonBar());
}

void CommandShell::loadLanguage(GameWindow& gameWindow)
{
    loadStoredLanguage(StringTable::instance(), gameWindow.menu(), &gameWindow.buttonBar(), SettingsStore::instance(),
                       OnlineConfig::current());
}

void CommandShell::attachGame(Engine& engine)
{
    game.attachGame(&engine);
}

void CommandShell::clearInformation()
{
    dialogRequests.infoCaption.reset();
    dialogRequests.infoBody.reset();
}

CommandContext CommandShell::context()
{
    DialogContext dialogs{StringTable::instance(), dialogRequests,  RegistrationRecord::instance(),
                          SettingsStore::instance(), OnlineConfig::current(), game,
                          bestScore,                 storedTime};
    return CommandContext{dialogs, window != nullptr ? window->menu() : nullptr,
                          window != nullptr ? window->handle() : nullptr, musicOn, soundEffectsOn};
}

bool CommandShell::carryOut(std::uint16_t command)
{
    return carryOutCommand(context(), command);
}

void CommandShell::runDialogChecks()
{
    ::runDialogChecks(context());
}

void CommandShell::savePlayTime()
{
    ::savePlayTime(SettingsStore::instance(), storedTime, runPlayTime);
}
