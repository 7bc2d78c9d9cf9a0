#include <gtest/gtest.h>

#include <filesystem>

#include "ChildProgram.h"
#include "KnownBuilds.h"
#include "ReplayVerifier.h"

namespace
{
const std::filesystem::path golden = SANDOLIN_GOLDEN_REPLAYS;

#if defined(__SANITIZE_ADDRESS__)
constexpr unsigned verifierMemoryMb = 0;
#else
constexpr unsigned verifierMemoryMb = 1024;
#endif
}

// A game recorded by each released version (tests/replays/golden/VERSION.sndr) must stay
// verifiable by the verifier of its version: a change of the rules that breaks the replays of a
// release that players still send fails here. The bundled verifier plays this release's version.
TEST(GoldenReplays, EachReleasedVersionsGameIsReproducedByItsVerifier)
{
    const std::filesystem::path current = golden / (std::string(serverGameVersion) + ".sndr");
    ASSERT_TRUE(std::filesystem::exists(current))
        << "no golden replay of this release's version " << serverGameVersion << ": record one with "
        << "sandolin-sim --script ... --record " << current.string();
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(golden))
    {
        const std::string version = entry.path().stem().string();
        ASSERT_EQ(version, serverGameVersion)
            << entry.path() << ": no verifier of game version " << version << " is known to this test";
        const VerifierRun run = runVerifier(SANDOLIN_SIM_PROGRAM, readWholeFile(entry.path()),
                                            {VerifierBudget::forPlayTime(3600000, 30)}, verifierMemoryMb);
        EXPECT_TRUE(run.finished) << entry.path();
        EXPECT_EQ(run.exitCode, 0) << entry.path() << ": " << run.output;
        EXPECT_NE(run.output.find("\"verified\":true"), std::string::npos) << run.output;
    }
}
