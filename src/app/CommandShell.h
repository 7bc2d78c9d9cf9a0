#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/CommandGameAccess.h"
#include "app/PageOpenings.h"
#include "objects/GuardedCounter.h"
#include "online/ProgramFileCheck.h"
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
    // The replay of a game that just ended becomes the last game: kept beside the settings and
    // remembered, so that a best score it set can send it with its registration.
    void keepFinishedGame();
    const std::string& lastGameReplay() const { return dialogRequests.lastGameReplay; }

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
    PageOpenings pages;
    std::uint32_t storedTime = 0;
    // The program file's check, made once, when the first game ends.
    std::optional<ProgramFileCheck> programCheck;
};
