/*
 * Turns the command line of the headless program into a SimOptions, or into a message about the
 * first mistake found. One loop takes the arguments in order: flags stand alone, other options
 * consume the argument after them, and each value is checked as it is read. Rules that tie options
 * together wait until the loop is done, so the order on the command line does not matter to them.
 * They split into two modes, a replay and a scripted run, each with its own refused combinations.
 */
#include "SimOptions.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "game/Engine.h"

namespace
{
// Accepts only a complete run of decimal digits that fits 32 bits: from_chars takes no sign or
// leading blank for an unsigned value, the end check refuses "12a", and 4294967296 fails as out of
// range.
std::optional<std::uint32_t> numberOf(std::string_view text)
{
    std::uint32_t value = 0;
    auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || failure != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Adds to frameTicks, so a repeated --frame-at merges its ticks with the earlier ones, and
// duplicates collapse: "5,10,5" gives 5 and 10. "all" counts only as the whole list; "all,5" is
// refused because its first item is no number.
bool readFrameList(std::string_view list, SimOptions& options, std::string& error)
{
    if (list == "all")
    {
        options.everyFrame = true;
        return true;
    }
    std::size_t start = 0;
    while (true)
    {
        // For "5," the second round starts at the end of the list, which substr still allows, and
        // yields an empty item. numberOf refuses that, so a stray comma is an error.
        std::size_t comma = list.find(',', start);
        std::string_view item =
            list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        std::optional<std::uint32_t> tick = numberOf(item);
        if (!tick || *tick == 0)
        {
            error = "--frame-at takes \"all\" or ticks of at least 1 separated by commas, not \"" + std::string(list) +
                    "\"";
            return false;
        }
        options.frameTicks.insert(*tick);
        if (comma == std::string_view::npos)
            return true;
        start = comma + 1;
    }
}
}

std::optional<SimOptions> SimOptionParser::parse(const std::vector<std::string>& arguments, std::string& error)
{
    SimOptions options;
    // Remembers that --frame-at was given in either form, "all" or ticks, for the checks after the
    // loop.
    bool frameListGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i)
    {
        const std::string& name = arguments[i];
        if (name == "--help" || name == "-h")
        {
            // Parsing goes on after --help, so a mistake elsewhere on the command line still
            // yields an error instead of options.
            options.helpWanted = true;
            continue;
        }
        if (name == "--verify")
        {
            options.verify = true;
            continue;
        }
        // An option that takes a value must be listed here and also handled below. A listed name
        // without a branch of its own would end up in the last branches of the number chain and
        // set passMs.
        bool known = name == "--ticks" || name == "--script" || name == "--state" || name == "--frames" ||
                     name == "--frame-at" || name == "--pass-ms" || name == "--clock-start" || name == "--settings" ||
                     name == "--score-server" || name == "--answer-ms" || name == "--replay" || name == "--record" ||
                     name == "--max-ticks";
        if (!known)
        {
            error = "unknown option \"" + name + "\"";
            return std::nullopt;
        }
        if (i + 1 == arguments.size())
        {
            error = name + " needs a value";
            return std::nullopt;
        }
        // The next argument is taken whatever it looks like, so "--script --state" reads --state
        // as the file name. Repeating an option overwrites its earlier value, except for the ticks
        // of --frame-at.
        const std::string& value = arguments[++i];
        if (name == "--replay" || name == "--record")
        {
            if (value.empty())
            {
                error = name + " needs a file name";
                return std::nullopt;
            }
            (name == "--replay" ? options.replayPath : options.recordPath) = value;
            continue;
        }
        if (name == "--script" || name == "--state" || name == "--frames" || name == "--settings")
        {
            if (value.empty())
            {
                error = name + " needs a file or directory name";
                return std::nullopt;
            }
            (name == "--script"   ? options.scriptPath
             : name == "--state"  ? options.statePath
             : name == "--frames" ? options.framesDirectory
                                  : options.settingsDirectory) = value;
            continue;
        }
        if (name == "--score-server")
        {
            options.scoreServer = parseHostAndPort(value);
            if (!options.scoreServer)
            {
                error = "--score-server takes HOST:PORT with a port from 1 to 65535, not \"" + value + "\"";
                return std::nullopt;
            }
            continue;
        }
        if (name == "--frame-at")
        {
            if (!readFrameList(value, options, error))
                return std::nullopt;
            frameListGiven = true;
            continue;
        }
        std::optional<std::uint32_t> number = numberOf(value);
        if (!number)
        {
            error = name + " takes a whole number from 0 to 4294967295, not \"" + value + "\"";
            return std::nullopt;
        }
        if (name == "--ticks")
            options.ticks = *number;
        else if (name == "--clock-start")
            options.clockStart = *number;
        else if (name == "--answer-ms")
            options.answerMs = *number;
        else if (name == "--max-ticks")
            options.maxTicks = *number;
        else if (*number == 0)
        {
            // A pass that costs no time would never bring the next tick due.
            error = "--pass-ms must be at least 1";
            return std::nullopt;
        }
        else
            options.passMs = *number;
    }
    // The game clock catches up every tick that fell due during a pass, so a pass longer than the
    // ticks asked for would run past them, for as long as billions of ticks take.
    const std::uint64_t longestPass =
        std::uint64_t{std::max<std::uint32_t>(options.ticks, 1)} * Engine::defaultTickPeriodMs;
    // With the default 250 ticks and the 40 ms per tick named in the usage text, the limit is
    // 10000 ms. The product is taken in 64 bits because 4294967295 ticks times 40 does not fit 32.
    // Zero ticks count as one, so --ticks 0 still goes with the default pass of 20 ms. A replay
    // skips the check, as its length does not come from --ticks.
    if (options.replayPath.empty() && options.passMs > longestPass)
    {
        error = "--pass-ms " + std::to_string(options.passMs) + " runs more ticks in one pass than --ticks " +
                std::to_string(options.ticks) + " asks for: at most " + std::to_string(longestPass);
        return std::nullopt;
    }
    // A replay is settled inside this block and returns from it, so the checks further down apply
    // to scripted runs only.
    if (!options.replayPath.empty())
    {
        if (!options.scriptPath.empty() || !options.recordPath.empty() || !options.statePath.empty())
        {
            error = "--replay goes without --script, --state and --record";
            return std::nullopt;
        }
        if (frameListGiven && options.framesDirectory.empty())
        {
            error = "--frame-at needs --frames";
            return std::nullopt;
        }
        // A replay's frames are all written unless a list picks some.
        if (!options.framesDirectory.empty() && !frameListGiven)
            options.everyFrame = true;
        return options;
    }
    // --max-ticks 0 passes here even without a replay, since 0 is also the value when the option
    // is not given.
    if (options.verify || options.maxTicks != 0)
    {
        error = "--verify and --max-ticks go with --replay";
        return std::nullopt;
    }
    // The two sides differ when just one of the options was given: --frame-at alone compares true
    // with false, --frames alone false with true.
    if (frameListGiven != !options.framesDirectory.empty())
    {
        error = "--frames and --frame-at go together";
        return std::nullopt;
    }
    return options;
}

// The adjacent literals form one constant string, so the pointer stays valid for the whole run.
// The text repeats values kept elsewhere, the SimOptions defaults 250, 20 and 1000000 and the tick
// period behind the 40 ms limit, so a change there has to be made here too.
const char* SimOptionParser::usage()
{
    return "usage: sandolin-sim [--ticks N] [--script FILE] [--state FILE] [--frames DIR] [--frame-at LIST]\n"
           "                    [--pass-ms MS] [--clock-start MS] [--settings DIR] [--score-server HOST:PORT]\n"
           "                    [--answer-ms MS] [--record FILE]\n"
           "       sandolin-sim --replay FILE [--verify] [--max-ticks N] [--frames DIR [--frame-at LIST]]\n"
           "Runs the game on a virtual clock with scripted input, or plays a recorded game again.\n"
           "  --ticks N         stop once N game ticks have run (default 250)\n"
           "  --script FILE     events, one per line: TICK down|up|tap KEY, TICK command N, TICK focus on|off,\n"
           "                    TICK menu MS (a menu kept open for MS milliseconds);\n"
           "                    answers without a tick, used in order whenever a dialog or message box opens:\n"
           "                    dialog 129 ok, dialog 135 yes|no, dialog 131 ok [USER PASSWORD],\n"
           "                    dialog 131 cancel|newuser, dialog 380 send SENDER RECIPIENT, dialog 380 cancel,\n"
           "                    dialog N key|release space|enter (a key pressed or released in the dialog),\n"
           "                    messagebox yes|no|ok|cancel (texts with spaces in double quotes, \"\" is empty)\n"
           "                    (\"-\" reads standard input)\n"
           "  --state FILE      the game's state after every tick as JSON Lines (\"-\" for standard output)\n"
           "  --frames DIR      where to write frames as tick-NNNNN.png\n"
           "  --frame-at LIST   ticks after which the next drawn frame is written, comma-separated, or \"all\"\n"
           "  --pass-ms MS      virtual milliseconds one main-loop pass costs (default 20; at most 40 per tick of\n"
           "                    --ticks, as the clock runs every tick that falls due in a pass)\n"
           "  --clock-start MS  the virtual clock at start (default 1000000)\n"
           "  --settings DIR    the settings files, laid out as below ~/.config (default: a fresh directory,\n"
           "                    removed after the run)\n"
           "  --score-server HOST:PORT  the score server of this run (default: no network at all)\n"
           "  --answer-ms MS    virtual milliseconds each dialog or message box stays open before its answer\n"
           "                    (default 0)\n"
           "  --record FILE     write the replay of the last game that ended in the run\n"
           "  --replay FILE     play the recorded game and print its final state (score, level, lives, ticks,\n"
           "                    play time) as JSON; --frames writes every frame (or those of --frame-at)\n"
           "  --verify          exit 0 only when the replay reproduces its recorded outcome\n"
           "  --max-ticks N     refuse, without playing it, a replay that claims more than N ticks\n"
           "Exit codes: 0 the run completed, 1 a file could not be read or written, 2 bad options or script,\n"
           "3 a dialog or message box found no fitting answer, 4 the replay does not reproduce its outcome,\n"
           "5 the file is no replay this program plays (damaged, cut short, too large, another version).\n";
}
