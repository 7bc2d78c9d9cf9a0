#pragma once

#include <cstdint>
#include <string>

#include "app/CommandGameAccess.h"
#include "objects/GuardedCounter.h"
#include "online/RegistrationRecord.h"
#include "ui/DialogRequests.h"
#include "ui/StringTable.h"

class Game;
class GameWindow;
class SettingsStore;
struct CommandContext;

// The menu commands, the dialog checks and the start-up and exit steps around them, wired to the
// program's own objects: its string table, registration record, best score and dialog requests,
// which the shell holds, and the settings store and online configuration it is given. The main
// loop calls the steps in this order: openSettings, clearRequests, prepareRegistration, setUpPanel
// (before the window is created), loadLanguage (after), attachGame, clearInformation; then
// carryOut and runDialogChecks on every pass; savePlayTime at exit.
class CommandShell
{
public:
    CommandShell(std::string title, SettingsStore& settings);

    // Also takes the online hosts and the score form's key from the settings.
    void openSettings();
    // Forgets every dialog request. (The music and the effects are on in every new game.)
    void clearRequests();
    void prepareRegistration();
    void setUpPanel(GameWindow& window);
    void loadLanguage(GameWindow& window);
    // The game whose flags, clock, score and sound switches the commands work with; the best score
    // reports alterations to its tamper flag from now on.
    void attachGame(Game& game);
    void clearInformation();

    // False for a command without a row here (new game, start, quit are the main loop's).
    bool carryOut(std::uint16_t command);
    void runDialogChecks();

    void savePlayTime();

    std::uint32_t storedPlayTime() const { return storedTime; }
    StringTable& strings() { return table; }
    RegistrationRecord& record() { return registration; }

    // The best score of this run, a counter that no scene shows. Its storage lies in the
    // registration record.
    GuardedCounter bestScore;

private:
    // Only once a game is attached.
    CommandContext context();

    std::string title;
    SettingsStore& settings;
    StringTable table;
    RegistrationRecord registration;
    Game* attachedGame = nullptr;
    GameWindow* window = nullptr;
    CommandGameAccess game;
    DialogRequests dialogRequests;
    std::uint32_t storedTime = 0;
};
