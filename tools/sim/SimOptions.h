#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "online/OnlineConfig.h"
#include "platform/HttpTimeouts.h"

// How one run of the headless program is made and what it reports.
struct SimOptions
{
    std::uint32_t ticks = 250;
    // "-" is standard input; empty for no script.
    std::string scriptPath;
    // "-" is standard output; empty for no state output.
    std::string statePath;
    // Empty for no frames.
    std::string framesDirectory;
    bool everyFrame = false;
    std::set<std::uint32_t> frameTicks;
    std::uint32_t passMs = 20;
    std::uint32_t clockStart = 1000000;
    // Where the settings files live, laid out as below the XDG configuration directory; empty for
    // a fresh directory of this run, removed at its end.
    std::string settingsDirectory;
    // The score server of this run, reached over the network; without it nothing leaves the run.
    std::optional<HostAndPort> scoreServer;
    // How long the exchange with the score server may take; tests shorten it.
    HttpTimeouts serverTimeouts;
    // The program file a registration reports (integrity value and length); empty for none.
    // sandolin-sim names its own executable, so that a score server can know it as a build.
    std::string programFile;
    // Virtual milliseconds each dialog or message box stays open before it is answered.
    std::uint32_t answerMs = 0;
    bool helpWanted = false;
    // A replay file to play instead of a script; verify checks that it reproduces its outcome.
    std::string replayPath;
    bool verify = false;
    // A replay that claims more ticks than this is refused without being played (0: any length).
    std::uint32_t maxTicks = 0;
    // Where the replay of the last game that ended is written at the end of a scripted run.
    std::string recordPath;

    bool wantsFrameAt(std::uint32_t tick) const { return everyFrame || frameTicks.count(tick) != 0; }
};

// Reads the command line of sandolin-sim.
class SimOptionParser
{
public:
    // The options, or nothing with a message saying what is wrong.
    static std::optional<SimOptions> parse(const std::vector<std::string>& arguments, std::string& error);
    static const char* usage();
};
