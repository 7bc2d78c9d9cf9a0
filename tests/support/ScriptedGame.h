#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

// The game the scenario and end-to-end tests play: level 1 played from the intro so that the
// first customer is pushed out and the later glasses fall. Started at tick 60, it ends (and the
// best-score prompt opens) before tick 600; started later, everything happens as many ticks later.
inline std::string scriptedGame(int startTick = 60)
{
    std::string script = std::to_string(startTick) + " tap space\n";
    for (int tick = startTick + 40; tick < startTick + 520; tick += 40)
        script += std::to_string(tick) + " down space\n" + std::to_string(tick + 2) + " up space\n";
    return script;
}
// Enough ticks for the scripted game, started at tick 60, and its game-over freeze.
constexpr std::uint32_t ticksPastScriptedGame = 700;

// The score the scripted game ends with, as the headless program at simProgram plays it now
// (its state after the last tick): the tests expect what the rules give, so that a change of the
// rules changes the expectation with them. The game is played once per process.
inline std::int32_t scoreOfScriptedGame(const std::string& simProgram)
{
    static const std::int32_t score = [&simProgram] {
        const std::filesystem::path script =
            std::filesystem::temp_directory_path() / ("scripted-game-" + std::to_string(getpid()) + ".script");
        std::ofstream(script) << scriptedGame() << "dialog 135 no\n";
        const std::string command = "'" + simProgram + "' --ticks " + std::to_string(ticksPastScriptedGame) +
                                    " --script '" + script.string() + "' --state -";
        std::string lastLine;
        if (FILE* state = popen(command.c_str(), "r"))
        {
            std::string line;
            for (int c = std::fgetc(state); c != EOF; c = std::fgetc(state))
            {
                if (c != '\n')
                    line += static_cast<char>(c);
                else
                    lastLine = std::move(line), line.clear();
            }
            pclose(state);
        }
        std::filesystem::remove(script);
        const std::string field = "\"score\":";
        const std::size_t at = lastLine.find(field);
        // -1 matches no score a game can end with, so the tests that use it fail and say so.
        return at == std::string::npos ? -1 : std::atoi(lastLine.c_str() + at + field.size());
    }();
    return score;
}
