#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ChildProgram.h"
#include "ReplayVerifier.h"
#include "ServerFixture.h"
#include "online/Crc32.h"

namespace
{
const char* const computer = "01234567-89AB-CDEF-0123-456789ABCDEF";
// The game's headless program of a sanitizer build reserves more address space than any limit.
#if defined(__SANITIZE_ADDRESS__)
constexpr unsigned verifierMemoryMb = 0;
#else
constexpr unsigned verifierMemoryMb = 1024;
#endif

std::string uploadPath(const std::string& user, std::int64_t score)
{
    return std::string("/replay?user=") + user + "&computer=" + computer + "&score=" + std::to_string(score);
}

// A replay of the game of 65 points, recorded by the real game.
std::string recordedReplay(const std::filesystem::path& folder)
{
    std::string script = "60 tap space\n";
    for (int tick = 100; tick < 580; tick += 40)
        script += std::to_string(tick) + " down space\n" + std::to_string(tick + 2) + " up space\n";
    script += "dialog 135 no\n";
    std::ofstream(folder / "game.script") << script;
    ChildProgram game(
        SANDOLIN_SIM_PROGRAM,
        {"--ticks", "700", "--script", (folder / "game.script").string(), "--record", (folder / "game.sndr").string()},
        folder / "record.log");
    EXPECT_EQ(game.wait(std::chrono::seconds(60)), 0) << readWholeFile(folder / "record.log");
    return readWholeFile(folder / "game.sndr");
}

// The same replay as recorded by another game version ("1.0" becomes "0.1"), sealed again.
std::string ofAnotherVersion(std::string replay)
{
    const std::size_t at = replay.find("1.0");
    EXPECT_EQ(at, 7u);
    replay.replace(at, 3, "0.1");
    Crc32 crc;
    crc.update(replay.data(), replay.size() - 4);
    for (int i = 0; i < 4; ++i)
        replay[replay.size() - 4 + i] = static_cast<char>(crc.value() >> (8 * i));
    return replay;
}

class ReplayUploads : public ServerFixture
{
protected:
    void configure(ServerConfig& config) override
    {
        config.verifier = verifier;
        config.verifierCpuSeconds = 1;
        config.verifiers = 1;
        config.verifierMemoryMb = verifierMemoryMb;
    }

    std::int64_t registerBob(std::int32_t score)
    {
        addUser("bob@example.org", "Bob", "secret2");
        const httplib::Result reply = post("/r0005.asp", gameForm("bob@example.org", "secret2", score));
        EXPECT_TRUE(reply);
        const std::vector<SqlRow> rows = testDatabase.connect()->run("SELECT MAX(id) FROM registrations", {});
        return std::stoll(rows.at(0).at(0));
    }

    // The registration's verification once it is no longer pending, or "pending" at the deadline.
    std::string settledVerification(std::int64_t registration)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        std::string state = store->verificationOf(registration);
        while (state == "pending" && std::chrono::steady_clock::now() < deadline)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            state = store->verificationOf(registration);
        }
        return state;
    }

    std::string verifier = SANDOLIN_SIM_PROGRAM;
};

class BusyVerifier : public ReplayUploads
{
protected:
    void configure(ServerConfig& config) override
    {
        const std::filesystem::path script = testDatabase.folder() / "busy-verifier";
        std::ofstream(script) << "#!/bin/sh\nwhile :; do :; done\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        verifier = script.string();
        ReplayUploads::configure(config);
    }
};
}

TEST_F(ReplayUploads, AnUploadNeedsItsRegistrationAndFitsTheLimit)
{
    const std::int64_t registration = registerBob(100);
    struct Case
    {
        const char* name;
        std::string path;
        std::string body;
        int status;
    };
    const Case cases[] = {
        {"no such score", uploadPath("bob@example.org", 99), "SNDR", 404},
        {"no such user", uploadPath("eve@example.org", 100), "SNDR", 404},
        {"no score", std::string("/replay?user=bob@example.org&computer=") + computer, "SNDR", 400},
        {"no replay", uploadPath("bob@example.org", 100), "", 400},
        {"too large", uploadPath("bob@example.org", 100), std::string(256 * 1024 + 1, 'x'), 413},
    };
    for (const Case& c : cases)
    {
        const httplib::Result reply = post(c.path, c.body, "application/octet-stream");
        ASSERT_TRUE(reply) << c.name;
        EXPECT_EQ(reply->status, c.status) << c.name;
    }
    EXPECT_EQ(store->verificationOf(registration), "none");
    // A forged registration without a replay is never verified and never ranked among proven scores.
    EXPECT_TRUE(store->top(10, true).empty());
    ASSERT_EQ(store->top(10).size(), 1u);
    EXPECT_EQ(store->top(10)[0].verifiedRegistration, 0);
}

TEST_F(ReplayUploads, AReplayOfAnotherGameVersionIsRejected)
{
    const std::string replay = ofAnotherVersion(recordedReplay(testDatabase.folder()));
    const std::int64_t registration = registerBob(65);
    const httplib::Result reply = post(uploadPath("bob@example.org", 65), replay, "application/octet-stream");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 202);
    EXPECT_EQ(settledVerification(registration), "rejected");
    // Only once: the registration has its replay now.
    const httplib::Result again = post(uploadPath("bob@example.org", 65), replay, "application/octet-stream");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 404);
}

TEST_F(BusyVerifier, AVerifierKilledByItsLimitsLeavesTheScoreUnverifiedAndTheServerServing)
{
    const std::int64_t registration = registerBob(100);
    const httplib::Result reply = post(uploadPath("bob@example.org", 100), "SNDR", "application/octet-stream");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 202);
    EXPECT_EQ(settledVerification(registration), "failed");
    const httplib::Result health = client->Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_TRUE(store->top(10, true).empty());
}

TEST(VerifierJudgement, OnlyAFinishedRunThatReproducedTheRegisteredGameOfAKnownBuildVerifies)
{
    KnownBuilds builds;
    builds.add({77, 1000});
    const std::string good =
        "{\"score\":65,\"level\":1,\"lives\":0,\"ticks\":517,\"playTime\":20640,\"gameOver\":true,"
        "\"gameVersion\":\"1.0\",\"programIntegrity\":77,\"programLength\":1000,\"verified\":true}";
    auto with = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case
    {
        const char* name;
        VerifierRun run;
        Verification expected;
    };
    const Case cases[] = {
        {"reproduced", {true, 0, good}, Verification::verified},
        {"killed by a limit", {false, -1, good}, Verification::failed},
        {"not reproduced", {true, 4, ""}, Verification::rejected},
        {"refused file", {true, 5, ""}, Verification::rejected},
        {"could not start", {true, 127, ""}, Verification::failed},
        {"another score", {true, 0, with("\"score\":65", "\"score\":66")}, Verification::rejected},
        {"unknown build",
         {true, 0, with("\"programIntegrity\":77", "\"programIntegrity\":78")},
         Verification::rejected},
        {"no game over", {true, 0, with("\"gameOver\":true", "\"gameOver\":false")}, Verification::rejected},
        {"no answer", {true, 0, "garbage"}, Verification::failed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(judgeVerifierRun(c.run, 65, builds), c.expected) << c.name;
}
