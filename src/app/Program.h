#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandShell.h"

class Game;
struct Replay;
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
    // From now on the program shows the replay's game as it was played instead of a game of its
    // own: it starts as soon as the intro shows, the keys are ignored but Escape, which ends the
    // program like closing the window, and the program ends a little after the game's end.
    void watch(Replay replay);
    // New game, start and quit are carried out here; the other menu and panel commands by the
    // command shell. 0 and numbers without an action do nothing.
    void carryOut(std::uint16_t command);

    GameWindow& window() { return *gameWindow; }
    Game& game() { return *theGame; }
    CommandShell& commands() { return shell; }

    static constexpr const char* title = "Sandolin";

private:
    void waitForEnterRelease();
    void runWatchingPass();

    // Set while a replay is being watched, until it has started.
    std::unique_ptr<Replay> replayToStart;
    bool watching = false;
    // The tick at which the watched game ended.
    std::optional<std::uint32_t> watchedEnd;

    CommandShell shell;
    std::unique_ptr<GameWindow> gameWindow;
    std::unique_ptr<Game> theGame;
};

// Runs the whole program on the installed platform services, with the process's settings store;
// returns the exit code.
int runProgram();

// Runs the program showing the game of a replay file (see Program::watch) and returns the exit
// code; a file that cannot be read or is no replay this program plays (another format or game
// version, damaged, cut short) gives 1 and a message for the user in error, without a window.
int runProgramWatching(const std::filesystem::path& replayFile, std::string& error);
