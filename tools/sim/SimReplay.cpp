/*
 * Plays a recorded game on a headless session and compares how it ends with what the replay
 * recorded. Bytes read from a file go through the same path as bytes handed in directly, and a
 * replay that is refused never starts a session. Ticks run in a fixed order: one for the intro,
 * one that starts the game, then the recorded ones until the game reports no more. While frames
 * are wanted, an observer collects finished ticks and writes their pictures at the next draw. The
 * result can then be turned into one line of JSON.
 */
#include "SimReplay.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "PngWriter.h"
#include "SimSession.h"
#include "app/Program.h"
#include "game/Game.h"
#include "game/ReplayFile.h"
#include "game/TickObserver.h"
#include "gfx/FrameBuffer.h"

namespace
{
// Writes the first frame drawn after each wanted tick, as a scripted run does.
class FrameWriter : public TickObserver
{
public:
    explicit FrameWriter(const SimOptions& options) : options(options) {}

    void beforeInputSample(std::uint32_t) override {}
    void afterInputSample(std::uint32_t) override {}
    void tickDone(std::uint32_t) override
    {
        // Counted up before the test, so the first recorded tick is number 1.
        ++gameTick;
        if (options.wantsFrameAt(gameTick))
            due.push_back(gameTick);
    }
    void frameDrawn() override
    {
        const FrameBuffer& frame = FrameBuffer::instance();
        // All ticks waiting since the last draw get the same picture. A failed write does not stop
        // the others, and only the first failure is kept.
        for (std::uint32_t tick : due)
        {
            std::string path =
                (std::filesystem::path(options.framesDirectory) / SimSession::frameFileName(tick)).string();
            if (!PngWriter::write(path, frame.pixels, frame.width, frame.height, PngWriter::Channels::Rgb) &&
                failure.empty())
                failure = "cannot write " + path;
        }
        due.clear();
    }
    // The tick that starts the game is not one of its recorded ticks.
    void startCounting()
    {
        gameTick = 0;
        due.clear();
    }

    std::string failure;

private:
    const SimOptions& options;
    std::uint32_t gameTick = 0;
    std::vector<std::uint32_t> due;
};
}

SimReplayResult SimReplay::playFile(const SimOptions& options, const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        SimReplayResult result;
        result.status = SimReplayResult::Status::fileError;
        result.problem = "cannot read the replay file " + path;
        return result;
    }
    // One byte more than the limit is asked for, so a file that is too long arrives longer than
    // maxSize instead of looking like one that just fits. A shorter file ends the read early, and
    // gcount gives its real length.
    std::string bytes(ReplayFile::maxSize + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return play(options, bytes);
}

SimReplayResult SimReplay::play(const SimOptions& options, const std::string& bytes)
{
    SimReplayResult result;
    Replay replay;
    if (!ReplayFile::decode(bytes, replay, result.problem))
    {
        result.status = SimReplayResult::Status::refused;
        return result;
    }
    result.problem = ReplayFile::versionProblem(replay);
    if (result.problem.empty() && options.maxTicks != 0 && replay.outcome.ticks > options.maxTicks)
        result.problem = "the replay claims " + std::to_string(replay.outcome.ticks) + " ticks; at most " +
                         std::to_string(options.maxTicks) + " fit the game it should prove";
    if (!result.problem.empty())
    {
        result.status = SimReplayResult::Status::refused;
        return result;
    }
    // Copied now because replay is moved into the game further down, while the comparison and the
    // report still need these values.
    const ReplayOutcome recorded = replay.outcome;
    result.gameVersion = replay.gameVersion;
    result.programIntegrity = replay.programIntegrity;
    result.programLength = replay.programLength;
    const bool drawing = !options.framesDirectory.empty();
    if (drawing)
    {
        // An error is not reported at this point: if the directory is missing, writing the frames
        // fails and FrameWriter records that.
        std::error_code ignored;
        std::filesystem::create_directories(options.framesDirectory, ignored);
    }

    SimOptions playing = options;
    // Playback runs without a score server even when the options name one.
    playing.scoreServer.reset();
    SimSession session(playing, SimScript{});
    session.start();
    Game& game = session.program().game();
    FrameWriter frames(options);
    if (drawing)
        game.setObserver(&frames);
    else
        game.setObserver(nullptr);
    // The first tick brings the intro; the next one starts the recorded game.
    game.runTickNow();
    game.playBack(std::move(replay));
    game.runTickNow();
    frames.startCounting();
    while (game.playRecordedTick(drawing))
    {
    }
    game.endPlayback();
    // A tick's picture waits in FrameWriter for the next draw, and after the last tick no further
    // tick brings one. If tick 100 of 100 is wanted, this draw is what writes it.
    if (drawing)
        game.drawFrame();
    // frames is declared after session and so destroyed before it; the game must not keep a
    // pointer to it.
    game.setObserver(nullptr);

    if (!frames.failure.empty())
    {
        result.status = SimReplayResult::Status::fileError;
        result.problem = frames.failure;
        return result;
    }
    const OutsideReads& outside = game.outside;
    result.outcome = outside.playedOutcome();
    // The first problem found is the one reported, with the comparison of outcomes last. The
    // status stays played in each case, and the outcome reached is kept even when it differs.
    if (!outside.playbackEnded())
        result.problem = "the game did not start from its intro";
    else if (!outside.playbackFault().empty())
        result.problem = outside.playbackFault();
    else if (outside.readingsLeft())
        result.problem = "the game ended before it used every recorded clock reading";
    else if (!(result.outcome == recorded))
        result.problem = "the game ended with score " + std::to_string(result.outcome.score) + ", level " +
                         std::to_string(result.outcome.level) + ", lives " + std::to_string(result.outcome.lives) +
                         " after " + std::to_string(result.outcome.ticks) + " ticks; the replay recorded score " +
                         std::to_string(recorded.score) + ", level " + std::to_string(recorded.level) + ", lives " +
                         std::to_string(recorded.lives) + " after " + std::to_string(recorded.ticks) + " ticks";
    result.reproduced = result.problem.empty();
    return result;
}

std::string SimReplay::json(const SimReplayResult& result, bool verifying)
{
    const ReplayOutcome& outcome = result.outcome;
    // The ordered JSON type keeps the keys in the order written here.
    nlohmann::ordered_json line{{"score", outcome.score},
                                {"level", outcome.level},
                                {"lives", outcome.lives},
                                {"ticks", outcome.ticks},
                                {"playTime", outcome.playTimeMs},
                                {"gameOver", outcome.gameOver},
                                {"gameVersion", result.gameVersion},
                                {"programIntegrity", result.programIntegrity},
                                {"programLength", result.programLength}};
    if (verifying)
    {
        line["verified"] = result.reproduced;
        if (!result.reproduced)
            line["reason"] = result.problem;
    }
    // A game version from a file is any bytes: those that are no UTF-8 become U+FFFD.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
