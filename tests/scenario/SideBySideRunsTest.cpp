#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "SimSession.h"

namespace
{
// A folder of its own for each run's frames and settings, removed afterwards.
class RunFolder
{
public:
    explicit RunFolder(const std::string& name)
        : path(std::filesystem::temp_directory_path() /
               ("sandolin-side-" + name + "-" + std::to_string(std::random_device{}())))
    {
        std::filesystem::create_directories(path);
    }
    ~RunFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    const std::filesystem::path path;
};

// Every file below the folder by its relative name, with its bytes.
std::map<std::string, std::string> filesIn(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    {
        if (!entry.is_regular_file())
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        files[std::filesystem::relative(entry.path(), folder).string()] = bytes.str();
    }
    return files;
}

struct ScriptedRun
{
    std::string script;
    std::uint32_t clockStart;
    bool keepsSettings;
};

SimOptions optionsFor(const ScriptedRun& run, const std::filesystem::path& folder)
{
    SimOptions options;
    options.ticks = 2300;
    options.clockStart = run.clockStart;
    options.framesDirectory = (folder / "frames").string();
    options.frameTicks = {30, 600, 1200, 2299};
    if (run.keepsSettings)
        options.settingsDirectory = (folder / "settings").string();
    return options;
}

SimScript scriptOf(const ScriptedRun& run)
{
    std::string error;
    return SimScriptParser::parse(run.script, error).value();
}
}

// Two programs in one process, each on a headless platform of its own, run in turn tick by tick:
// each leaves the same state lines, frames and settings as when it runs alone, so neither sees
// anything of the other's game, input, sound switches, language or play time.
TEST(SideBySideRuns, GiveTheBytesOfTwoSeparateRuns)
{
    // Both play at the same time, so that their customers drink (and draw stroll times) side by
    // side; the second also switches language, music and effects and starts a new game with F1.
    std::string firstScript = "40 tap enter\ndialog 135 no\n";
    std::string secondScript = "20 command 40036\n30 command 40034\n50 tap space\n200 command 40032\n"
                               "900 command 40026\n1000 command 40032\n1500 tap f1\n1540 tap space\n"
                               "dialog 135 no\ndialog 135 no\n";
    for (int tick = 80; tick < 1400; tick += 250)
    {
        firstScript += std::to_string(tick) + " down space\n" + std::to_string(tick + 2) + " up space\n";
        secondScript += std::to_string(tick + 10) + " down space\n" + std::to_string(tick + 13) + " up space\n";
    }
    secondScript += "700 tap down\n1100 tap up\n";
    const ScriptedRun runs[] = {{firstScript, 1000000, false}, {secondScript, 1234567, true}};
    std::string aloneState[2];
    std::map<std::string, std::string> alone[2];
    for (int i = 0; i < 2; ++i)
    {
        RunFolder folder("alone");
        {
            SimSession session(optionsFor(runs[i], folder.path), scriptOf(runs[i]));
            std::ostringstream state;
            ASSERT_TRUE(session.run(&state)) << session.error();
            ASSERT_FALSE(session.answersFailed()) << session.error();
            aloneState[i] = state.str();
        }
        // The settings are written as the program ends.
        alone[i] = filesIn(folder.path);
    }

    RunFolder firstFolder("first");
    RunFolder secondFolder("second");
    std::ostringstream state[2];
    {
        SimSession first(optionsFor(runs[0], firstFolder.path), scriptOf(runs[0]));
        SimSession second(optionsFor(runs[1], secondFolder.path), scriptOf(runs[1]));
        for (std::uint32_t tick = 1; tick <= 2300; ++tick)
        {
            ASSERT_TRUE(first.runTo(tick, &state[0])) << first.error();
            ASSERT_TRUE(second.runTo(tick, &state[1])) << second.error();
        }
    }
    EXPECT_EQ(state[0].str(), aloneState[0]);
    EXPECT_EQ(state[1].str(), aloneState[1]);
    EXPECT_EQ(filesIn(firstFolder.path), alone[0]);
    EXPECT_EQ(filesIn(secondFolder.path), alone[1]);
    EXPECT_EQ(alone[1].count("settings/brimlo/Sandolin/values"), 1u) << "the second run stores its settings";
}
