#pragma once

#include <memory>

#include "app/CommandShell.h"

class Game;
class GameWindow;
class SettingsStore;

// The running program: start-up in a fixed order (settings, window, game), main-loop passes until
// the window is closed, and the teardown at exit. One pass pumps the window's messages, ticks the
// game, presents the frame, carries out at most one command, runs the checks that open dialogs,
// and restarts the game while F1 is held.
class Program
{
public:
    // The settings store holds the program's settings key once start-up has opened it.
    explicit Program(SettingsStore& settings);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool isRunning() const;
    void runPass();
    // New game, start and quit are carried out here; the other menu and panel commands by the
    // command shell. 0 and numbers without an action do nothing.
    void carryOut(std::uint16_t command);

    GameWindow& window() { return *gameWindow; }
    Game& game() { return *theGame; }
    CommandShell& commands() { return shell; }

    static constexpr const char* title = "Sandolin";

private:
    void waitForEnterRelease();

    CommandShell shell;
    std::unique_ptr<GameWindow> gameWindow;
    std::unique_ptr<Game> theGame;
};

// Runs the whole program on the installed platform services, with the process's settings store;
// returns the exit code.
int runProgram();
