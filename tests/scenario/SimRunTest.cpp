/*
 * Runs whole scripted sessions in process and checks what they leave behind: the state text with
 * one JSON line per tick, the PNG frames, and the error of a run that had to stop. runSim parses a
 * script, runs a SimSession and hands back the state text, which linesOf cuts up so that lines[n]
 * is the line of tick n + 1. The expected pieces are compared as raw text, so the order of the
 * JSON fields matters as well as their values.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "SimSession.h"

namespace
{
// The ticks here tie in with the indexes checked in WritesOneStateLinePerTick: the tap at 60 has
// play running by tick 62, the release at 92 serves the glass on that same tick, the tap at 100
// has the bartender at bar 1 by tick 102, and the command at 120 has the intro back by tick 122.
// Moving an event means moving its index too.
const char* playScript = "60 tap space\n"
                         "90 down space\n"
                         "92 up space\n"
                         "100 tap down\n"
                         "120 command 40001\n";

std::string runSim(const std::string& scriptText, SimOptions options)
{
    std::string error;
    // A script that does not parse makes value() throw, which fails the calling test before
    // anything runs.
    SimSession session(std::move(options), SimScriptParser::parse(scriptText, error).value());
    std::ostringstream state;
    // A failed run is recorded without ending the function, so the caller still gets the lines
    // written up to then.
    EXPECT_TRUE(session.run(&state)) << session.error();
    return state.str();
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream input(text);
    // The line break at the end of the text adds no empty entry, so the size of the result is the
    // number of state lines.
    for (std::string line; std::getline(input, line);)
        lines.push_back(line);
    return lines;
}
}

TEST(SimRun, TheSameScriptAndOptionsGiveTheSameBytes)
{
    SimOptions options;
    options.ticks = 150;
    std::string first = runSim(playScript, options);
    EXPECT_EQ(runSim(playScript, options), first);

    options.clockStart = 77;
    std::string otherClock = runSim(playScript, options);
    // With another clock start only the number of lines is fixed; the bytes are left free to
    // differ or not.
    EXPECT_EQ(linesOf(otherClock).size(), 150u);
}

TEST(SimRun, WritesOneStateLinePerTick)
{
    SimOptions options;
    options.ticks = 130;
    std::vector<std::string> lines = linesOf(runSim(playScript, options));
    ASSERT_EQ(lines.size(), 130u);
    // Searching backwards from position 0 can only match at the start, so this asks whether the
    // line begins with the text.
    EXPECT_EQ(lines[0].rfind("{\"tick\":1,\"scene\":\"intro\",\"frozen\":true,\"score\":0,\"lives\":3,\"level\":1,"
                             "\"bartender\":{\"bar\":0,\"frame\":4,\"x\":320,\"y\":75,\"filling\":false},"
                             "\"customers\":[{\"bar\":0,\"x\":20.5,\"y\":44,",
                             0),
              0u)
        << lines[0];
    EXPECT_NE(lines[0].find("\"glasses\":[],\"effects\":[],\"music\":"), std::string::npos);
    EXPECT_NE(lines[61].find("\"tick\":62,\"scene\":\"play\""), std::string::npos) << lines[61];
    // The tick of the release serves a glass with its sliding sound.
    EXPECT_NE(lines[91].find("\"glasses\":[{\"bar\":0,\"x\":300,\"y\":66,\"empty\":false,\"held\":false,"
                             "\"falling\":false,\"broken\":false}],\"effects\":[230]"),
              std::string::npos)
        << lines[91];
    EXPECT_NE(lines[101].find("\"bartender\":{\"bar\":1,"), std::string::npos) << lines[101];
    EXPECT_NE(lines[121].find("\"scene\":\"intro\""), std::string::npos) << lines[121];
}

TEST(SimRun, WritesTheFramesAfterTheListedTicksAsRgbPngs)
{
    std::filesystem::path directory = std::filesystem::temp_directory_path() / "sandolin-sim-frames-test";
    // The listing below must hold exactly the expected names, so frames left by an interrupted run
    // have to go first.
    std::filesystem::remove_all(directory);
    SimOptions options;
    options.ticks = 20;
    options.framesDirectory = directory.string();
    // Tick 400 lies past the 20 ticks of the run and must simply give no file.
    options.frameTicks = {1, 20, 400};
    runSim("", options);

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"tick-00001.png", "tick-00020.png"}));

    std::ifstream png(directory / "tick-00020.png", std::ios::binary);
    // The first 26 bytes of a PNG reach just far enough: 8 of signature, 8 of chunk length and
    // type, then width at 16, height at 20, bit depth at 24 and colour type at 25.
    std::vector<unsigned char> header(26);
    png.read(reinterpret_cast<char*>(header.data()), 26);
    ASSERT_TRUE(png);
    // PNG numbers have their highest byte first: 420 is stored as 0, 0, 1, 164, and 1 << 8 | 164
    // gives 420 again.
    auto be32 = [&](int at) { return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]; };
    EXPECT_EQ(be32(16), 420);
    EXPECT_EQ(be32(20), 263);
    EXPECT_EQ(header[24], 8) << "8 bits per channel";
    EXPECT_EQ(header[25], 2) << "RGB without alpha";
    std::filesystem::remove_all(directory);
}

TEST(SimRun, AFrameThatCannotBeWrittenStopsTheRunWithAMessage)
{
    std::filesystem::path blocker = std::filesystem::temp_directory_path() / "sandolin-sim-not-a-directory";
    // The temporary stream is closed at the end of this statement, so the file is in place before
    // the session tries to use its path as a directory.
    std::ofstream(blocker) << "a file, not a directory";
    SimOptions options;
    options.ticks = 50;
    options.framesDirectory = blocker.string();
    options.everyFrame = true;
    SimSession session(options, SimScript{});
    EXPECT_FALSE(session.run(nullptr));
    EXPECT_NE(session.error().find("cannot write"), std::string::npos) << session.error();
    EXPECT_LT(session.ticksRun(), 50u);
    std::filesystem::remove(blocker);
}

TEST(SimRun, ReportsWhatHappenedAroundTheGameSinceThePreviousLine)
{
    SimOptions options;
    options.ticks = 25;
    // Each command shows up on the line after its tick: the one scripted for tick 10 is on the
    // line of tick 11, which is lines[10]. The answer for dialog 129 carries no tick and is used
    // when that dialog opens.
    std::vector<std::string> lines = linesOf(runSim("10 command 40002\n"
                                                    "dialog 129 ok\n"
                                                    "20 command 40010\n",
                                                    options));
    ASSERT_EQ(lines.size(), 25u);
    const std::string quiet = "\"bestScore\":0,\"commands\":[],\"dialogs\":[],\"messageboxes\":[],\"urls\":[]";
    EXPECT_NE(lines[0].find(quiet + ",\"captions\":{\"menu\":[\"Game\",\"New game (F1)\","), std::string::npos)
        << lines[0];
    // The literal is split because a hex escape takes in every hex digit that follows, and the "a"
    // of "ais" is one.
    EXPECT_NE(lines[0].find("\"Fran\xC3\xA7"
                            "ais\",\"Deutsch\"],\"buttons\":[\"How to play\","),
              std::string::npos)
        << "texts are UTF-8";
    // The tail compared is the quiet fields plus the closing brace, hence the extra 1; a captions
    // field after them would break the match.
    EXPECT_EQ(lines[1].substr(lines[1].size() - quiet.size() - 1), quiet + "}") << "captions only when changed";
    EXPECT_NE(lines[10].find("\"commands\":[40002],\"dialogs\":[129],\"messageboxes\":[],\"urls\":[]}"),
              std::string::npos)
        << lines[10];
    EXPECT_NE(lines[20].find("\"commands\":[40010],\"dialogs\":[],\"messageboxes\":[],"
                             "\"urls\":[\"http://go.brimlo.example/redirect.asp?gameid=33&button=brimlo\"]}"),
              std::string::npos)
        << lines[20];
}
