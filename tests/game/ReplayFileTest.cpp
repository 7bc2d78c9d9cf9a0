/*
 * Checks the replay format from both ends: encoding a recorded game to bytes, decoding it again,
 * and refusing bytes that are no valid replay. A sample game with runs of equal ticks and several
 * clock readings is encoded, then either compared after decoding or damaged to see which reason is
 * given. The encoded bytes start with the letters SNDR and end with a four-byte checksum over
 * everything before it. Reading from disk, decoding and comparing the game version are separate
 * steps, each with its own message.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/GameVersion.h"
#include "game/ReplayFile.h"
#include "online/Crc32.h"

namespace
{
Replay sampleReplay()
{
    Replay replay;
    replay.gameVersion = gameVersion;
    replay.programIntegrity = 0xDEADBEEF;
    replay.programLength = 123456;
    replay.playFrozen = true;
    replay.playFreezeTicks = 7;
    replay.clockReadings[static_cast<std::size_t>(ClockUse::seed)] = {1000040, 1010040};
    replay.clockReadings[static_cast<std::size_t>(ClockUse::levelStart)] = {1000040, 1010040};
    // Readings may go backwards (a wrapped clock): the differences are signed.
    replay.clockReadings[static_cast<std::size_t>(ClockUse::timeBonus)] = {4294967290u, 5};
    replay.clockReadings[static_cast<std::size_t>(ClockUse::playClock)] = {1000080, 1030080, 1030080};
    TickSample idle;
    idle.draws = 2;
    TickSample serving = idle;
    serving.keys = TickSample::space;
    TickSample away = idle;
    away.keyboardRead = false;
    away.musicOn = false;
    // Each block of 100 ticks starts with 5 serving ticks followed by 95 others, so the 1000 ticks
    // form 20 runs. The serving condition comes first, so in the last block away applies only from
    // tick 905 on.
    for (int tick = 0; tick < 1000; ++tick)
        replay.appendTick(tick % 100 < 5 ? serving : tick > 900 ? away : idle);
    // This has to follow the loop, otherwise the outcome would record a tick count of 0.
    replay.outcome = {true, 1234, 3, 0, replay.tickCount(), 30000};
    return replay;
}

// Puts a fitting checksum back after an edit.
void reseal(std::string& bytes)
{
    Crc32 crc;
    // The checksum covers all but its own four bytes and is stored with the lowest byte first. The
    // text must hold at least four bytes, or the length would wrap round.
    crc.update(bytes.data(), bytes.size() - 4);
    const std::uint32_t value = crc.value();
    for (int i = 0; i < 4; ++i)
        bytes[bytes.size() - 4 + i] = static_cast<char>(value >> (8 * i));
}
}

TEST(ReplayFile, ReadsBackEverythingItWrote)
{
    const Replay written = sampleReplay();
    const std::string bytes = ReplayFile::encode(written);
    EXPECT_EQ(bytes.compare(0, 4, "SNDR"), 0);
    Replay read;
    std::string error;
    ASSERT_TRUE(ReplayFile::decode(bytes, read, error)) << error;
    EXPECT_EQ(read.gameVersion, written.gameVersion);
    EXPECT_EQ(read.programIntegrity, written.programIntegrity);
    EXPECT_EQ(read.programLength, written.programLength);
    EXPECT_EQ(read.outcome, written.outcome);
    EXPECT_EQ(read.playFrozen, written.playFrozen);
    EXPECT_EQ(read.playFreezeTicks, written.playFreezeTicks);
    EXPECT_EQ(read.clockReadings, written.clockReadings);
    // Asserted, because the loop indexes both lists with the length of one.
    ASSERT_EQ(read.ticks.size(), written.ticks.size());
    for (std::size_t run = 0; run < read.ticks.size(); ++run)
    {
        EXPECT_EQ(read.ticks[run].sample, written.ticks[run].sample);
        EXPECT_EQ(read.ticks[run].count, written.ticks[run].count);
    }
    EXPECT_TRUE(ReplayFile::versionProblem(read).empty());
    // Encoding the decoded replay again would also reveal an encoded field that decoding lost and
    // that is not compared above.
    EXPECT_EQ(ReplayFile::encode(read), bytes);
}

TEST(ReplayFile, TickSamplesPackEveryFieldAndRunsJoinEqualTicks)
{
    TickSample sample;
    sample.keys = TickSample::left | TickSample::enter;
    sample.keyboardRead = false;
    sample.musicOn = true;
    sample.effectsOn = false;
    sample.draws = 3;
    const TickSample back = TickSample::unpack(sample.packed());
    EXPECT_EQ(back.keys, sample.keys);
    EXPECT_EQ(back.keyboardRead, false);
    EXPECT_EQ(back.musicOn, true);
    EXPECT_EQ(back.effectsOn, false);
    EXPECT_EQ(back.draws, 3u);
    // Too many draws are cut to the limit, so 40 comes back as drawLimit and not as whatever fits
    // into the packed bits.
    sample.draws = 40;
    EXPECT_EQ(TickSample::unpack(sample.packed()).draws, TickSample::drawLimit);

    Replay replay;
    for (int i = 0; i < 15000; ++i)
        replay.appendTick(TickSample{});
    EXPECT_EQ(replay.ticks.size(), 1u);
    EXPECT_EQ(replay.tickCount(), 15000u);
}

// Every damaged file is refused with a message saying what is wrong with it.
TEST(ReplayFile, RefusesDamagedFilesWithAClearReason)
{
    const std::string good = ReplayFile::encode(sampleReplay());
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    std::string otherFormat = good;
    otherFormat[4] = 2;
    // The fitting checksum leaves the format byte as the only thing wrong, so the reason has to
    // come from there.
    reseal(otherFormat);
    std::string flipped = good;
    flipped[good.size() / 2] ^= 0x10;
    // Sealed, but with two bytes more after the last run than the header announces.
    std::string tooManyTicks = good;
    tooManyTicks.insert(tooManyTicks.size() - 4, 2, '\x01');
    reseal(tooManyTicks);
    // The reasons also show an order of checks: the file with other first letters and the one that
    // is too large were not resealed either, yet neither is reported as a checksum error.
    const Case cases[] = {
        {"empty", "", "cut short"},
        {"only the magic", "SNDR", "cut short"},
        {"cut off", good.substr(0, good.size() - 9), "checksum"},
        {"too large", good + std::string(ReplayFile::maxSize, '\0'), "too large"},
        {"not a replay", "PK\x03\x04" + good.substr(4), "not a replay"},
        {"another format version", otherFormat, "format version 2"},
        {"a broken checksum", flipped, "checksum"},
        {"more samples than ticks", tooManyTicks, "does not hold a valid game"},
    };
    for (const Case& c : cases)
    {
        Replay replay;
        std::string error;
        EXPECT_FALSE(ReplayFile::decode(c.bytes, replay, error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

TEST(ReplayFile, AReplayOfAnotherGameVersionIsReadButNotPlayed)
{
    Replay replay = sampleReplay();
    replay.gameVersion = "0.9";
    Replay read;
    std::string error;
    ASSERT_TRUE(ReplayFile::decode(ReplayFile::encode(replay), read, error)) << error;
    const std::string problem = ReplayFile::versionProblem(read);
    EXPECT_NE(problem.find("game version \"0.9\""), std::string::npos) << problem;
    EXPECT_NE(problem.find(gameVersion), std::string::npos) << problem;
}

TEST(ReplayFile, ATenMinuteGameTakesAFewKilobytes)
{
    // 15000 ticks with a key change every 10 ticks on average: a busy player.
    Replay replay;
    replay.gameVersion = gameVersion;
    std::uint32_t seed = 7;
    TickSample sample;
    sample.draws = 2;
    for (int tick = 0; tick < 15000; ++tick)
    {
        seed = seed * 1103515245u + 12345u;
        // About one tick in ten draws new values for the five key bits, which makes roughly 1500
        // runs. The limit of 8192 bytes is less than one byte per tick, so the size can only be
        // kept by joining equal ticks.
        if ((seed >> 16) % 10 == 0)
            sample.keys = static_cast<std::uint8_t>((seed >> 20) & 0x1F);
        replay.appendTick(sample);
    }
    for (std::uint32_t i = 0; i < 300; ++i)
        replay.clockReadings[static_cast<std::size_t>(ClockUse::timeBonus)].push_back(1000000 + i * 2000);
    replay.outcome.ticks = replay.tickCount();
    EXPECT_LT(ReplayFile::encode(replay).size(), 8u * 1024);
}

// What the reader says names what it found instead of a replay.
TEST(ReplayFile, ReadingSaysWhatIsThereInsteadOfAReplay)
{
    // The clock count in the name keeps the folders of separate runs apart.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("sandolin-replay-read-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(folder / "a folder");
    const std::string good = ReplayFile::encode(sampleReplay());
    const auto write = [&](const char* name, std::size_t size) {
        std::ofstream out(folder / name, std::ios::binary);
        std::string bytes = good;
        // A size above that of the sample pads it with x, while the sample's own size leaves it
        // unchanged. 3 << 20 makes the 3145728 bytes named in the message.
        bytes.resize(size, 'x');
        out << bytes;
    };
    write("good.sndr", good.size());
    write("large.sndr", 3u << 20);
    const struct
    {
        const char* name;
        const char* says;
    } cases[] = {
        {"a folder", "is a folder, not a replay file"},
        {"missing.sndr", "there is no replay file"},
        {"large.sndr", "too large (3145728 bytes; a replay has at most"},
    };
    for (const auto& c : cases)
    {
        std::string bytes;
        std::string error;
        EXPECT_FALSE(ReplayFile::read(folder / c.name, bytes, error)) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
    std::string bytes;
    std::string error;
    EXPECT_TRUE(ReplayFile::read(folder / "good.sndr", bytes, error)) << error;
    EXPECT_EQ(bytes, good);
    // The checks before this are EXPECT ones, which let the test go on after a failure, so the
    // folder is removed in that case too.
    std::filesystem::remove_all(folder);
}
