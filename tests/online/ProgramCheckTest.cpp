#include <gtest/gtest.h>

#include <fstream>

#include "TemporaryDirectory.h"
#include "backends/headless/HeadlessSystemInfo.h"
#include "online/Crc32.h"
#include "online/ProgramFileCheck.h"
#include "online/SpeedCount.h"

namespace
{
TEST(ProgramFileCheck, IntegrityIsTheCrc32OfTheWholeFile)
{
    Crc32 pieces;
    pieces.update("1234", 4);
    pieces.update("56789", 5);
    EXPECT_EQ(pieces.value(), 0xCBF43926u);
    EXPECT_EQ(Crc32().value(), 0u);

    std::string contents;
    for (int i = 0; i < 200000; ++i)
    {
        contents += static_cast<char>(i * 7);
    }
    Crc32 whole;
    whole.update(contents.data(), contents.size());

    // The path is UTF-8: a folder whose name no ANSI code page of Western Windows holds is read
    // as well as a plain one.
    TemporaryDirectory directory;
    for (const std::u8string& folder : {std::u8string(u8"Spiele"), std::u8string(u8"Spiele/Игры")})
    {
        const std::filesystem::path file = directory.path / folder / "program";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << contents;
        const std::u8string utf8 = file.u8string();

        const ProgramFileCheck check = ProgramFileCheck::of(std::string(utf8.begin(), utf8.end()));
        EXPECT_EQ(check.length, 200000u) << file;
        EXPECT_EQ(check.integrity, whole.value()) << file;
    }
}

TEST(ProgramFileCheck, AFileThatCannotBeOpenedGivesZeros)
{
    TemporaryDirectory directory;
    for (const std::string& path : {std::string(), (directory.path / "missing").string(), directory.path.string()})
    {
        const ProgramFileCheck check = ProgramFileCheck::of(path);
        EXPECT_EQ(check.integrity, 0u) << path;
        EXPECT_EQ(check.length, 0u) << path;
    }
}

TEST(SpeedCount, CountsTheReadsOfTwoWholeSecondsAfterAChange)
{
    // A clock that turns over a second every 5 reads, starting 3 reads before a change.
    class SteppedClock : public HeadlessSystemInfo
    {
    public:
        std::int64_t calendarSeconds() override { return (reads++ + 2) / 5; }
        int reads = 0;
    } clock;
    // t0 = 0 at read 0; reads 1..7 wait (value <= 1); read 8 gives 2 and ends the wait; t1 = 2 at
    // read 9; reads 10..17 give at most 3 and are counted; read 18 gives 4.
    EXPECT_EQ(measureSpeedCount(clock), 8);
    EXPECT_EQ(clock.reads, 19);

    HeadlessSystemInfo first;
    HeadlessSystemInfo second;
    const std::int32_t count = measureSpeedCount(first);
    EXPECT_EQ(measureSpeedCount(second), count);
    EXPECT_GT(count, HeadlessSystemInfo::readsPerSecond);
    EXPECT_LE(count, 2 * HeadlessSystemInfo::readsPerSecond);
}
}
