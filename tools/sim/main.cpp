// sandolin-sim: the game on a virtual clock with scripted input, for tests and automation.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "SimOptions.h"
#include "SimReplay.h"
#include "SimScript.h"
#include "SimSession.h"

namespace
{
// A caller can tell failures apart by these codes. The usage code also covers a malformed script,
// and the file code a frame that could not be written or a recording asked for when no game ended.
constexpr int exitCompleted = 0;
constexpr int exitFileError = 1;
constexpr int exitUsageError = 2;
constexpr int exitNoAnswer = 3;
constexpr int exitNotReproduced = 4;
constexpr int exitRefused = 5;

int playReplay(const SimOptions& options)
{
    SimReplayResult result = SimReplay::playFile(options, options.replayPath);
    switch (result.status)
    {
    case SimReplayResult::Status::fileError:
        std::cerr << "sandolin-sim: " << result.problem << "\n";
        return exitFileError;
    case SimReplayResult::Status::refused:
        std::cerr << "sandolin-sim: " << options.replayPath << ": " << result.problem << "\n";
        return exitRefused;
    case SimReplayResult::Status::played:
        break;
    }
    // The result goes to standard output before the verdict is checked, so a replay that fails
    // verification still leaves its JSON there. Without the verify option a mismatch does not
    // change the exit code.
    std::cout << SimReplay::json(result, options.verify) << "\n";
    if (options.verify && !result.reproduced)
    {
        std::cerr << "sandolin-sim: the replay does not reproduce its outcome: " << result.problem << "\n";
        return exitNotReproduced;
    }
    return exitCompleted;
}

bool writeRecording(SimSession& session, const std::string& path)
{
    const std::string& bytes = session.lastGameReplay();
    if (bytes.empty())
    {
        std::cerr << "sandolin-sim: no game ended in the run, so there is no replay to write\n";
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing writes out what is still buffered, so a full disk shows in the stream's state before
    // it is tested. Left to the destructor, that failure would go unnoticed.
    out.close();
    if (!out)
    {
        std::cerr << "sandolin-sim: cannot write the replay file " << path << "\n";
        return false;
    }
    return true;
}

bool settingsDirectoryUsable(const std::string& path)
{
    if (path.empty())
        return true;
    std::error_code failure;
    // The return value is no use here, as it is false for a directory that already exists. The
    // check below decides, and also turns down a path that names a plain file.
    std::filesystem::create_directories(path, failure);
    return std::filesystem::is_directory(path, failure);
}

// On failure the message is already printed and exitCode set; on success exitCode is left alone.
// An empty path gives an empty script, so the run goes on without scripted input.
std::optional<SimScript> readScript(const std::string& path, int& exitCode)
{
    if (path.empty())
        return SimScript{};
    std::ifstream file;
    if (path != "-")
    {
        file.open(path);
        if (!file)
        {
            std::cerr << "sandolin-sim: cannot read the script " << path << "\n";
            exitCode = exitFileError;
            return std::nullopt;
        }
    }
    std::string error;
    std::optional<SimScript> script = SimScriptParser::parse(path == "-" ? std::cin : file, error);
    if (!script)
    {
        std::cerr << error << "\n";
        exitCode = exitUsageError;
    }
    return script;
}
}

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string error;
    std::optional<SimOptions> options = SimOptionParser::parse(arguments, error);
    if (!options)
    {
        std::cerr << "sandolin-sim: " << error << "\n" << SimOptionParser::usage();
        return exitUsageError;
    }
    if (options->helpWanted)
    {
        std::cout << SimOptionParser::usage();
        return exitCompleted;
    }

    // Registrations carry this executable as the program file, as the desktop program carries its own.
    options->programFile = "/proc/self/exe";
    // A replay run ends here, so the script, state and recording steps below are not reached.
    if (!options->replayPath.empty())
        return playReplay(*options);

    int exitCode = exitCompleted;
    std::optional<SimScript> script = readScript(options->scriptPath, exitCode);
    if (!script)
        return exitCode;

    // Checked before the session is built, because SimSettingsDirectory ignores a failure to
    // create the named directory.
    if (!settingsDirectoryUsable(options->settingsDirectory))
    {
        std::cerr << "sandolin-sim: cannot use the settings directory " << options->settingsDirectory << "\n";
        return exitFileError;
    }

    std::ofstream stateFile;
    // Stays null when no state path is given, and the session then writes no state lines.
    std::ostream* state = nullptr;
    if (options->statePath == "-")
        state = &std::cout;
    else if (!options->statePath.empty())
    {
        stateFile.open(options->statePath, std::ios::binary | std::ios::trunc);
        if (!stateFile)
        {
            std::cerr << "sandolin-sim: cannot write the state file " << options->statePath << "\n";
            return exitFileError;
        }
        state = &stateFile;
    }

    SimSession session(*options, std::move(*script));
    bool written = session.run(state);
    // Flushing brings out a write error that buffering has hidden so far, in time for the stream
    // test below.
    if (state)
        state->flush();
    // Must come before the general failure test: run also returns false for a missing answer,
    // which would then be reported with the file error code.
    if (session.answersFailed())
    {
        std::cerr << session.error() << "\n";
        return exitNoAnswer;
    }
    if (!written || (state && !*state))
    {
        std::cerr << "sandolin-sim: " << (written ? "cannot write the state" : session.error()) << "\n";
        return exitFileError;
    }
    // Reached only after a run without errors, while the session that holds the replay bytes still
    // exists. writeRecording prints its own message.
    if (!options->recordPath.empty() && !writeRecording(session, options->recordPath))
        return exitFileError;
    return exitCompleted;
}
