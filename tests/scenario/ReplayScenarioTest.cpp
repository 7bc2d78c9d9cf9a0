/*
 * Plays a scripted game through a headless session, takes the replay recorded from it and feeds
 * those bytes to SimReplay::play, the player that needs no script. The tests compare what comes
 * back with the live run: outcome, frames, a tampered copy, files that must be refused, and the
 * copy uploaded on registration. A result has two levels: status tells whether the file was played
 * at all, and reproduced tells whether playing it gave the outcome it claims. So the tests that
 * look into a played game check status or reproduced before trusting the rest. The helpers at the
 * top unpack and rebuild the run-length list of key samples.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "support/LoopbackHttpServer.h"
#include "SimRecording.h"
#include "SimReplay.h"
#include "game/CounterDisplay.h"
#include "game/ReplayFile.h"
#include "online/MachineIdentity.h"

namespace
{
class FrameFolder
{
public:
    // Picks a random name under the temporary directory and creates nothing there. The folder must
    // be declared before the run that writes into it, so that it is destroyed after that run.
    FrameFolder()
        : path(std::filesystem::temp_directory_path() / ("sandolin-replay-" + std::to_string(std::random_device{}())))
    {
    }
    ~FrameFolder()
    {
        // The error_code overload reports failure instead of throwing, which matters in a
        // destructor; a folder that does not exist is no error either.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    // A frame that was not written gives an empty string, because the stream fails to open and the
    // iterator is at its end at once. Two missing frames would therefore compare equal, so callers
    // check for empty first.
    std::string frame(std::uint32_t tick) const
    {
        std::ifstream in(path / SimSession::frameFileName(tick), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    const std::filesystem::path path;
};

// Every tick's sample on its own, and back into runs.
std::vector<std::uint32_t> samplesOf(const Replay& replay)
{
    std::vector<std::uint32_t> samples;
    for (const TickRun& run : replay.ticks)
        samples.insert(samples.end(), run.count, run.sample);
    return samples;
}

// The old runs are cleared first, since appendTick adds to what is there. The recorded outcome is
// not assigned here, so an edited replay still claims the result of the original game.
void setSamples(Replay& replay, const std::vector<std::uint32_t>& samples)
{
    replay.ticks.clear();
    for (std::uint32_t sample : samples)
        replay.appendTick(TickSample::unpack(sample));
}

Replay decoded(const std::string& bytes)
{
    Replay replay;
    std::string error;
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a Replay. After a failure the caller goes on with whatever decode left
    // in replay.
    EXPECT_TRUE(ReplayFile::decode(bytes, replay, error)) << error;
    return replay;
}

SimOptions quietOptions()
{
    SimOptions options;
    options.ticks = ticksPastScriptedGame;
    return options;
}
}

// The scripted game, recorded as it is played and played again from its replay alone: the
// same score, level, lives and play time, and every frame of the game the same bytes.
TEST(ReplayScenario, ARecordedGameReplaysToTheSameOutcomeAndFrames)
{
    FrameFolder liveFrames;
    SimOptions options = quietOptions();
    options.framesDirectory = liveFrames.path.string();
    options.everyFrame = true;
    SimRecording run(scriptedGame() + "dialog 135 no\n", options);
    std::uint32_t startTick = 0;
    // Notes the first tick after which a game is under way. Zero means not seen yet, so later
    // ticks do not overwrite it. The live run has ticks before the game starts, while the replay
    // counts from the game's start, and this offset lines the two up.
    run.watcher = [&](const SimTickReport& report) {
        if (startTick == 0 && !run.game().gameFinished)
            startTick = report.tick;
    };
    run.run();
    const std::string bytes = run.session.lastGameReplay();
    ASSERT_FALSE(bytes.empty());
    const Replay replay = decoded(bytes);
    EXPECT_TRUE(replay.outcome.gameOver);
    EXPECT_EQ(replay.outcome.score, scoreOfThatGame());
    EXPECT_EQ(replay.outcome.score, run.game().score().get());
    EXPECT_EQ(replay.outcome.level, run.game().level().get());
    EXPECT_EQ(replay.outcome.lives, 0);
    EXPECT_EQ(replay.outcome.playTimeMs, run.session.program().game().gamePlayTime);
    // Holds because equal samples in a row are kept as one run with a count; one stored entry per
    // tick would grow with the length of the game.
    EXPECT_LT(bytes.size(), 1024u);

    FrameFolder replayFrames;
    // No tick count and no script are set here: the replay's bytes are the one input that
    // describes the game.
    SimOptions playing;
    playing.framesDirectory = replayFrames.path.string();
    playing.everyFrame = true;
    const SimReplayResult result = SimReplay::play(playing, bytes);
    ASSERT_EQ(result.status, SimReplayResult::Status::played);
    EXPECT_TRUE(result.reproduced) << result.problem;
    EXPECT_EQ(result.outcome, replay.outcome);
    // Without a start tick the offset would be 0 and the loop would compare unrelated frames.
    ASSERT_GT(startTick, 0u);
    // With startTick 12, replay frame 1 is compared with live frame 13, frame 2 with 14, and so on
    // to the last tick of the outcome. The ASSERTs stop at the first difference, so the message
    // names the tick where the games part.
    for (std::uint32_t tick = 1; tick <= replay.outcome.ticks; ++tick)
    {
        const std::string played = replayFrames.frame(tick);
        ASSERT_FALSE(played.empty()) << tick;
        ASSERT_EQ(played, liveFrames.frame(startTick + tick)) << "frame after tick " << tick << " of the game";
    }
}

// One more tap of space, early in level 1, is a glass the recorded game never served.
TEST(ReplayScenario, AReplayEditedByOneKeySampleIsRejected)
{
    SimRecording run(scriptedGame() + "dialog 135 no\n", quietOptions());
    run.run();
    Replay replay = decoded(run.session.lastGameReplay());
    std::vector<std::uint32_t> samples = samplesOf(replay);
    // Keeps index 20 inside the list, with samples left after the edit for the changed game to run
    // on.
    ASSERT_GT(samples.size(), 30u);
    TickSample edited = TickSample::unpack(samples[20]);
    // If space were already down in this sample, setting the bit would change nothing and the
    // replay would rightly be reproduced.
    ASSERT_EQ(edited.keys & TickSample::space, 0);
    edited.keys |= TickSample::space;
    samples[20] = edited.packed();
    setSamples(replay, samples);

    const SimReplayResult result = SimReplay::play(SimOptions{}, ReplayFile::encode(replay));
    // The edited replay is encoded afresh, so it is a well-formed file: it is played to a result,
    // and it is the result that gives it away.
    ASSERT_EQ(result.status, SimReplayResult::Status::played);
    EXPECT_FALSE(result.reproduced);
    EXPECT_FALSE(result.problem.empty());
}

// Refusal comes with a reason in problem, which each case looks for as a part of the text, so the
// wording around it may change.
TEST(ReplayScenario, TheHeadlessPlayerRefusesFilesItCannotPlay)
{
    SimRecording run(scriptedGame() + "dialog 135 no\n", quietOptions());
    run.run();
    const std::string good = run.session.lastGameReplay();
    Replay otherVersion = decoded(good);
    otherVersion.gameVersion = "0.1";
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // Each case spoils one thing in a good file. Adding maxSize bytes to a file that is not empty
    // puts it over the limit whatever its own length.
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 2), "cut short"},
        {"oversized", good + std::string(ReplayFile::maxSize, 'x'), "too large"},
        {"another game version", ReplayFile::encode(otherVersion), "game version \"0.1\""},
    };
    for (const Case& c : cases)
    {
        const SimReplayResult result = SimReplay::play(SimOptions{}, c.bytes);
        EXPECT_EQ(result.status, SimReplayResult::Status::refused) << c.name;
        EXPECT_NE(result.problem.find(c.reason), std::string::npos) << c.name << ": " << result.problem;
    }
}

// The accepted registration sends its game to "/replay"; this server predates replays and answers
// 404, and the game goes on exactly as without the upload: the same dialogs and message box. The
// replay it sent proves the registered score, and the game kept it as the user's best.
TEST(ReplayScenario, AnAcceptedRegistrationUploadsItsGameAndAnOldServerChangesNothing)
{
    // One scripted reply serves the registration. Replay uploads are listed apart from requests(),
    // which is why one request and one upload are expected below.
    LoopbackHttpServer server({LoopbackHttpServer::answer("0")});
    SimOptions options = quietOptions();
    options.scoreServer = HostAndPort{"127.0.0.1", server.port()};
    options.serverTimeouts = {1000, 1500};
    SimRecording run(scriptedGame() + "dialog 135 yes\ndialog 131 ok \"ann@example.org\" secret\nmessagebox cancel\n",
                     options);
    run.run();

    ASSERT_FALSE(run.session.answersFailed()) << run.session.error();
    EXPECT_EQ(run.dialogs(), (std::vector<int>{135, 131}));
    EXPECT_EQ(run.messageBoxes(), std::vector<std::string>{"Registration OK"});
    ASSERT_EQ(server.requests().size(), 1u);
    const std::vector<LoopbackHttpServer::Request> uploads = server.replayUploads();
    ASSERT_EQ(uploads.size(), 1u);
    const std::string expectedLine = "POST /replay?user=ann@example.org&computer=" + computerIdText() +
                                     "&score=" + std::to_string(scoreOfThatGame()) + " HTTP/1.1\r\n";
    // rfind with position 0 can match at the start alone, so this is a "starts with" test. The
    // expected text runs to the line end, so extra parameters would fail it too.
    EXPECT_EQ(uploads[0].head.rfind(expectedLine, 0), 0u) << uploads[0].head;
    EXPECT_NE(uploads[0].head.find("Content-Type: application/octet-stream"), std::string::npos);

    // Played with default options, so the uploaded body has to prove the score without help from
    // the run that sent it.
    const SimReplayResult result = SimReplay::play(SimOptions{}, uploads[0].body);
    EXPECT_TRUE(result.reproduced) << result.problem;
    EXPECT_EQ(result.outcome.score, scoreOfThatGame());
    const auto& stored = run.session.platform().replays.stored;
    // The user name becomes part of a file name, with its "@" written as _40, the character's
    // hexadecimal ASCII code.
    ASSERT_EQ(stored.count("best-ann_40example.org.sndr"), 1u);
    EXPECT_EQ(stored.at("best-ann_40example.org.sndr"), uploads[0].body);
    EXPECT_EQ(stored.at("last.sndr"), uploads[0].body);
}
