#pragma once

#include <cstdint>
#include <string>

#include "app/CommandGameAccess.h"
#include "ui/DialogRequests.h"

class Engine;
class GameWindow;
struct CommandContext;

// The menu commands, the dialog checks and the start-up and exit steps around them, wired to the
// program's own objects (the string table, settings store, registration record, online
// configuration and the game-wide values). The main loop calls the steps in this order:
// openSettings, clearRequests, prepareRegistration, setUpPanel (before the window is created),
// loadLanguage (after), attachGame, clearInformation; then carryOut and runDialogChecks on every
// pass; savePlayTime at exit.
class CommandShell
{
public:
    explicit CommandShell(std::string title);

    // Also takes the online hosts and the score form's key from the settings.
    void openSettings();
    // Switches the music and the sound effects on and forgets every dialog request.
    void clearRequests();
    void prepareRegistration();
    void setUpPanel(GameWindow& window);
    void loadLanguage(GameWindow& window);
    void attachGame(Engine& game);
    void clearInformation();

    // False for a command without a row here (new game, start, quit are the main loop's).
    bool carryOut(std::uint16_t command);
    void runDialogChecks();

    void savePlayTime();

    std::uint32_t storedPlayTime() const { return storedTime; }

private:
    CommandContext context();

    std::string title;
    GameWindow* window = nullptr;
    CommandGameAccess game;
    DialogRequests dialogRequests;
    std::uint32_t storedTime = 0;
};
