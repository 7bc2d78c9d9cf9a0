/*
 * Follows a replay from its upload to its verdict, first through a whole server, then with the
 * queue, the judgement and the verifier program alone, and last with workers in a process of their
 * own. In the server tests registerBob stores a score, upload attaches a replay to it, a worker
 * claims that and runs the verifier, and settledVerification polls the store until the state is no
 * longer pending. The score has to be registered before its replay is sent. The states seen are
 * none, pending, verified, rejected, failed and unverifiable.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <signal.h>

#include "ChildProgram.h"
#include "ReplayVerifier.h"
#include "ServerFixture.h"
#include "VerificationQueue.h"
#include "online/Crc32.h"
#include "online/QueryValue.h"
#include "online/ReplayPasswordHeader.h"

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

// 42 bytes that claim a game of 2^24 ticks (a week of play) without a clock reading: a replay made
// to keep a verifier busy.
std::string replayBomb()
{
    const unsigned char bytes[] = {0x53, 0x4e, 0x44, 0x52, 0x01, 0x00, 0x03, 0x31, 0x2e, 0x30, 0x00, 0x00, 0x00, 0x00,
                                   0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x80, 0x80, 0x80, 0x08, 0x00,
                                   0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x80, 0x80, 0x80, 0x08, 0x94, 0x2b, 0x56, 0xf2};
    // The length is passed because the bytes contain zeros, at the first of which a plain C string
    // would end.
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// A replay of the game of 65 points, recorded by the real game.
std::string recordedReplay(const std::filesystem::path& folder)
{
    std::string script = "60 tap space\n";
    // Twelve presses, at ticks 100, 140 and so on up to 540, each held for two ticks.
    for (int tick = 100; tick < 580; tick += 40)
        script += std::to_string(tick) + " down space\n" + std::to_string(tick + 2) + " up space\n";
    script += "dialog 135 no\n";
    // The temporary stream is closed at the end of this statement, so the script is completely on
    // disk before the game starts and reads it.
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
    // The new text is as long as the old one, so nothing behind it moves.
    replay.replace(at, 3, "0.1");
    Crc32 crc;
    // The checksum covers everything but the last four bytes, which hold it, lowest byte first:
    // 0x12345678 would be stored as 78 56 34 12. With the old checksum the file would be damaged,
    // not merely of another version.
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
        // Copied from a member, so a derived fixture can choose another program by setting it
        // before it calls this method.
        config.verifier = verifier;
        // One CPU second ends a runaway verifier quickly, and a single worker makes the queue
        // drain one replay after another.
        config.verifierCpuSeconds = 1;
        config.verifiers = 1;
        config.verifierMemoryMb = verifierMemoryMb;
        // The replays recorded here name the headless program as their build.
        if (const std::optional<ProgramFileCheck> recorder = KnownBuilds::ofFile(SANDOLIN_SIM_PROGRAM))
            config.knownBuilds.add(*recorder);
    }

    // Creates Bob's account on the first call only, then posts the score as the game would. The
    // newest id is the one just stored, because nothing else registers at the same time. The
    // integrity value lets a test register from another build.
    std::int64_t registerBob(std::int32_t score, std::uint32_t integrity = buildIntegrity)
    {
        if (!store->findAccount("bob@example.org"))
            addUser("bob@example.org", "Bob", "secret2");
        const httplib::Result reply = post("/r0005.asp", gameForm("bob@example.org", "secret2", score, integrity));
        EXPECT_TRUE(reply);
        const std::vector<SqlRow> rows = testDatabase.connect()->run("SELECT MAX(id) FROM registrations", {});
        return std::stoll(rows.at(0).at(0));
    }

    // The registration's verification once it is no longer pending, or "pending" at the deadline.
    std::string settledVerification(std::int64_t registration)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        std::string state = store->verificationOf(registration);
        // Any state but pending ends the wait at once, "none" included, so call this only after
        // the upload has been answered.
        while (state == "pending" && std::chrono::steady_clock::now() < deadline)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            state = store->verificationOf(registration);
        }
        return state;
    }

    // The game's upload: the replay with the account's password in its header.
    httplib::Result upload(const std::string& user, std::int64_t score, const std::string& replay,
                           const std::string& password = "secret2")
    {
        // An empty password leaves the header out altogether, which is a different case from a
        // wrong one. Any other is escaped as a query value before it goes into the header.
        httplib::Headers headers;
        if (!password.empty())
            headers.emplace(replayPasswordHeader, escapeQueryValue(password));
        return client->Post(uploadPath(user, score).c_str(), headers, replay, "application/octet-stream");
    }

    std::string verifier = SANDOLIN_SIM_PROGRAM;
};

class BusyVerifier : public ReplayUploads
{
protected:
    void configure(ServerConfig& config) override
    {
        const std::filesystem::path script = testDatabase.folder() / "busy-verifier";
        // The loop uses CPU time without end, so the CPU limit stops it, not a wait. The stream
        // closes with this statement; Linux refuses to run a file that is still open for writing.
        std::ofstream(script) << "#!/bin/sh\nwhile :; do :; done\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        // Has to come before the base method, which copies this path into the configuration.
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
    // Each case breaks one thing in an otherwise good upload. Only 100 is registered, so 99 finds
    // nothing; Eve has no account here; and the last body is 262145 bytes, one more than 256 KiB.
    const Case cases[] = {
        {"no such score", uploadPath("bob@example.org", 99), "SNDR", 404},
        {"no such user", uploadPath("eve@example.org", 100), "SNDR", 403},
        {"no score", std::string("/replay?user=bob@example.org&computer=") + computer, "SNDR", 400},
        {"no replay", uploadPath("bob@example.org", 100), "", 400},
        {"too large", uploadPath("bob@example.org", 100), std::string(256 * 1024 + 1, 'x'), 413},
    };
    for (const Case& c : cases)
    {
        // The right password goes with every case, so none of Bob's refusals can be put down to
        // it.
        const httplib::Headers headers{{replayPasswordHeader, "secret2"}};
        const httplib::Result reply = client->Post(c.path.c_str(), headers, c.body, "application/octet-stream");
        ASSERT_TRUE(reply) << c.name;
        EXPECT_EQ(reply->status, c.status) << c.name;
    }
    EXPECT_EQ(store->verificationOf(registration), "none");
    // A forged registration without a replay is never verified and never ranked among proven scores.
    EXPECT_TRUE(store->top(10, true).empty());
    // The plain ranking still lists the score; 0 as its verified registration marks it as one
    // without proof.
    ASSERT_EQ(store->top(10).size(), 1u);
    EXPECT_EQ(store->top(10)[0].verifiedRegistration, 0);
}

TEST_F(ReplayUploads, OnlyTheRegistrationsSenderProvesItAndMayReplaceAnUnverifiedReplay)
{
    // The recorded game ends with 65 points, so the registration below has to be for 65 as well.
    const std::string genuine = recordedReplay(testDatabase.folder());
    const std::int64_t registration = registerBob(65);
    addUser("eve@example.org", "Eve", "secret3");
    // A stranger without Bob's password changes nothing, whatever the replay.
    struct Stranger
    {
        const char* name;
        std::string user;
        std::string password;
        int status;
    };
    // The codes tell the cases apart: 400 without a password, 403 for one that does not fit the
    // account, and 404 for Eve, who proves who she is but has no score of 65 herself.
    const Stranger strangers[] = {
        {"no password", "bob@example.org", "", 400},
        {"a wrong password", "bob@example.org", "secret3", 403},
        {"her own account", "eve@example.org", "secret3", 404},
    };
    for (const Stranger& stranger : strangers)
    {
        const httplib::Result reply = upload(stranger.user, 65, "SNDR junk", stranger.password);
        ASSERT_TRUE(reply) << stranger.name;
        EXPECT_EQ(reply->status, stranger.status) << stranger.name;
        EXPECT_EQ(store->verificationOf(registration), "none") << stranger.name;
    }
    // The owner's own junk is rejected; he may send the genuine replay after it.
    ASSERT_EQ(upload("bob@example.org", 65, ofAnotherVersion(genuine))->status, 202);
    // Waits for the verdict before the next upload, so that the rejection seen is the one of the
    // first replay.
    EXPECT_EQ(settledVerification(registration), "rejected");
    ASSERT_EQ(upload("bob@example.org", 65, genuine)->status, 202);
    EXPECT_EQ(settledVerification(registration), "verified");
    // A verified score keeps its proof.
    EXPECT_EQ(upload("bob@example.org", 65, ofAnotherVersion(genuine))->status, 404);
    EXPECT_EQ(store->verificationOf(registration), "verified");
    const httplib::Result watched = client->Get(("/replays/" + std::to_string(registration)).c_str());
    ASSERT_TRUE(watched);
    // The served bytes equal the upload, so the later replay of another version did not replace
    // the proof.
    EXPECT_EQ(watched->body, genuine);
}

TEST_F(ReplayUploads, TheQueueIsDrainedByOneWorkerWithoutARestartAndRejectedReplaysAreNotKept)
{
    const std::string genuine = recordedReplay(testDatabase.folder());
    std::vector<std::int64_t> registrations;
    // The position in this list follows the order of scores: 0 to 2 are the ones that get junk, 3
    // is the 65 with the genuine replay.
    for (std::int32_t score : {100, 101, 102, 65})
        registrations.push_back(registerBob(score));
    // All four are uploaded before any verdict is awaited, so the single worker has to go on to
    // the next replay by itself.
    for (std::int32_t score : {100, 101, 102})
        ASSERT_EQ(upload("bob@example.org", score, "SNDR junk " + std::to_string(score))->status, 202);
    ASSERT_EQ(upload("bob@example.org", 65, genuine)->status, 202);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(settledVerification(registrations[i]), "rejected");
    EXPECT_EQ(settledVerification(registrations[3]), "verified");
    const std::vector<SqlRow> kept =
        testDatabase.connect()->run("SELECT registration_id FROM replays ORDER BY registration_id", {});
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0][0], std::to_string(registrations[3]));
    // A verdict takes its entry off the queue, whether it is good or bad.
    EXPECT_TRUE(testDatabase.connect()->run("SELECT 1 FROM verification_queue", {}).empty());
}

namespace
{
class VerificationMetrics : public ReplayUploads
{
protected:
    void configure(ServerConfig& config) override
    {
        ReplayUploads::configure(config);
        // The metrics have a port of their own, which the test asks the server for.
        config.serveMetrics = true;
    }
};
}

TEST_F(VerificationMetrics, MetricsGiveTheQueueVerdictsByKindAndVerificationTime)
{
    const std::string genuine = recordedReplay(testDatabase.folder());
    const std::int64_t proven = registerBob(65);
    const std::int64_t junk = registerBob(100);
    ASSERT_EQ(upload("bob@example.org", 65, genuine)->status, 202);
    ASSERT_EQ(upload("bob@example.org", 100, "SNDR junk")->status, 202);
    // Both verdicts must be in before the metrics are read; a replay still waiting would give a
    // depth above 0 and a duration count below 2.
    EXPECT_EQ(settledVerification(proven), "verified");
    EXPECT_EQ(settledVerification(junk), "rejected");
    httplib::Client metricsClient("127.0.0.1", server->metricsPort());
    const httplib::Result metrics = metricsClient.Get("/metrics");
    ASSERT_TRUE(metrics);
    // The line break is part of each text, so "1" does not also match the start of a larger number
    // such as 10.
    for (const char* line :
         {"sandolin_verification_queue_depth 0\n", "sandolin_verification_oldest_pending_seconds 0\n",
          "sandolin_verdicts_total{verdict=\"verified\"} 1\n", "sandolin_verdicts_total{verdict=\"rejected\"} 1\n",
          "sandolin_verification_duration_seconds_count 2\n"})
        EXPECT_NE(metrics->body.find(line), std::string::npos) << line << metrics->body;
}

TEST_F(ReplayUploads, AnAccountsUploadsHaveAnHourlyAllowance)
{
    registerBob(100);
    int taken = 0;
    int refused = 0;
    // All uploads go to the same score, which takes a new replay as long as it is not verified. Of
    // the 32, the first 30 fill the allowance and the last two get 429.
    for (int i = 0; i < 32; ++i)
    {
        const int status = upload("bob@example.org", 100, "SNDR junk")->status;
        // A comparison adds 1 when true and 0 when false, so an answer with any third status would
        // leave the two sums short of 32.
        taken += status == 202;
        refused += status == 429;
    }
    EXPECT_EQ(taken, 30);
    EXPECT_EQ(refused, 2);
}

namespace
{
// The server of a release after another: the build of the version before is still accepted, but
// this server has no verifier for it.
class AfterARelease : public ReplayUploads
{
protected:
    static constexpr std::uint32_t earlierBuild = 0x0BAD0BADu;
    void configure(ServerConfig& config) override
    {
        ReplayUploads::configure(config);
        // The build is registered under 0.9, while the only verifier here is the current program.
        config.knownBuilds.add({earlierBuild, buildLength}, "0.9", "sandolin.exe (Windows)");
    }
};
}

TEST_F(AfterARelease, AReplayOfAVersionWithoutAVerifierIsUnverifiableNotRejected)
{
    const std::string genuine = recordedReplay(testDatabase.folder());
    // Only the registration names the earlier build; the replay is genuine. The verdict therefore
    // comes from the version of the registered build, and "unverifiable" keeps it apart from a
    // replay found to be false.
    const std::int64_t registration = registerBob(65, earlierBuild);
    ASSERT_EQ(upload("bob@example.org", 65, genuine)->status, 202);
    EXPECT_EQ(settledVerification(registration), "unverifiable");
}

TEST(KnownBuildsList, ReadsEveryBuildWithItsVersionAndNamesTheBadLine)
{
    const TestDatabase folder;
    const std::filesystem::path list = folder.folder() / "builds";
    // The comment and the empty line are skipped, which leaves two builds. Everything after the
    // length is the description, spaces included.
    std::ofstream(list) << "# accepted builds\n\n1.0 0a1b2c3d 1500000 sandolin.exe (Windows)\n0.9 ffffffff 12 old\n";
    KnownBuilds builds;
    std::string error;
    ASSERT_TRUE(builds.readList(list.string(), error)) << error;
    ASSERT_EQ(builds.all().size(), 2u);
    EXPECT_EQ(KnownBuilds::line(builds.all()[0]), "1.0 0a1b2c3d 1500000 sandolin.exe (Windows)");
    EXPECT_EQ(builds.versionOf(0xFFFFFFFFu, 12), "0.9");
    // A build is found by integrity and length together: with 12 it is version 0.9, with 13 it is
    // unknown.
    EXPECT_FALSE(builds.versionOf(0xFFFFFFFFu, 13));
    // One fault in each line: capital hex digits, seven digits instead of eight, a version that
    // does not start with a number, a length of zero, and no description.
    for (const char* bad : {"1.0 0A1B2C3D 1500000 upper case", "1.0 0a1b2c3 1500000 short", "v1 0a1b2c3d 1 x",
                            "1.0 0a1b2c3d 0 empty", "1.0 0a1b2c3d"})
    {
        std::ofstream(list) << "# fine\n" << bad << "\n";
        KnownBuilds refused;
        EXPECT_FALSE(refused.readList(list.string(), error)) << bad;
        // The bad entry is on the second line and comments count as lines, so the message has to
        // contain ":2:".
        EXPECT_NE(error.find(":2:"), std::string::npos) << error;
    }
}

TEST_F(ReplayUploads, TheReplayBombIsRefusedBeforeItIsPlayed)
{
    const std::int64_t registration = registerBob(0);
    ASSERT_EQ(upload("bob@example.org", 0, replayBomb())->status, 202);
    // "rejected" is the point here: a verifier that played the claimed length would run into its
    // one CPU second, which gives "failed" instead.
    EXPECT_EQ(settledVerification(registration), "rejected");
}

TEST_F(BusyVerifier, AVerifierKilledByItsLimitsLeavesTheScoreUnverifiedAndTheServerServing)
{
    const std::int64_t registration = registerBob(100);
    const httplib::Result reply = upload("bob@example.org", 100, "SNDR");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 202);
    // A killed run says nothing about the replay, so the score is marked failed, not rejected.
    EXPECT_EQ(settledVerification(registration), "failed");
    // The limits hit the verifier's process alone; the server has to go on answering.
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
    // Gives the good answer with one field changed. The text to replace must occur in it, or
    // replace throws std::out_of_range.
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
    // A run is whether it finished, its exit code and its output. Exit codes 4 and 5 are verdicts
    // on the replay and reject it. A killed run, code 127 and unreadable output only say that no
    // check took place, so they give failed. The killed run fails even though its output is good.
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

TEST(Verifier, TheReplayBombIsRefusedWithoutPlayingAndPlaybackEndsAtTheFirstDivergence)
{
    // One CPU second: a verifier that played the bomb's 2^24 ticks would be killed by its limit.
    struct Case
    {
        const char* name;
        std::uint32_t maxTicks;
        int exitCode;
    };
    // With the budget of one minute the claimed 2^24 ticks are too many, so the file is refused
    // with 5 before play. With 2^24 allowed the length passes, playback starts, and its first
    // divergence from the recording ends it with 4.
    const Case cases[] = {
        {"the ticks of a minute's play", VerifierBudget::forPlayTime(60000, 30).maxTicks, 5},
        {"any length", 1u << 24, 4},
    };
    for (const Case& c : cases)
    {
        const VerifierRun run = runVerifier(SANDOLIN_SIM_PROGRAM, replayBomb(), {c.maxTicks, 1}, 0);
        // Finished means not killed, so both cases ended within the one CPU second.
        EXPECT_TRUE(run.finished) << c.name;
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name;
    }
}

TEST(Verifier, TheBudgetFollowsTheClaimedPlayTime)
{
    // No play time leaves only the fixed allowance: 10000 ms at 40 ms a tick are 250 ticks.
    EXPECT_EQ(VerifierBudget::forPlayTime(0, 30).maxTicks, 250u);
    // A twentieth is added to the claimed time, 20640 / 20 = 1032, and then the fixed 10000. The
    // sum of 31672 divided by 40 gives 791, the remainder dropped.
    EXPECT_EQ(VerifierBudget::forPlayTime(20640, 30).maxTicks, (20640 + 1032 + 10000) / 40u);
    EXPECT_EQ(VerifierBudget::forPlayTime(60000, 30).cpuSeconds, 2u);
    EXPECT_EQ(VerifierBudget::forPlayTime(10LL * 3600 * 1000, 30).cpuSeconds, 12u);
    // 30 is the ceiling passed as the second argument; ten hours of play stay below it with 12, a
    // hundred are held to it.
    EXPECT_EQ(VerifierBudget::forPlayTime(100LL * 3600 * 1000, 30).cpuSeconds, 30u);
}

namespace
{
// The queue alone, on a fresh database with one player and his registrations.
class QueueOnly : public testing::Test
{
protected:
    void SetUp() override
    {
        database = std::make_unique<ScoreDatabase>(testDatabase.url());
        store = std::make_unique<ScoreStore>(*database);
        // The queue is built on the other two objects, so they have to exist first.
        queue = std::make_unique<VerificationQueue>(*database, *store);
        user = store->createAccount("bob@example.org", "Bob", "hash", 1);
    }
    // Stores the score under the id that the tests also pass to attach, which looks the
    // registration up by user, computer and score. Returns the newest id, which is the row just
    // written.
    std::int64_t registered(std::int64_t score)
    {
        SubmittedScore form;
        form.score = static_cast<std::int32_t>(score);
        form.computerId = computer;
        store->recordRegistration(user, form, true, 1);
        return std::stoll(testDatabase.connect()->run("SELECT MAX(id) FROM registrations", {}).at(0).at(0));
    }
    // Ordered by registration, so the tests can compare the whole list without depending on the
    // order of the verdicts.
    std::vector<std::string> keptReplays()
    {
        std::vector<std::string> kept;
        for (const SqlRow& row : testDatabase.connect()->run("SELECT bytes FROM replays ORDER BY registration_id", {}))
            kept.push_back(row[0]);
        return kept;
    }

    // Members are destroyed in reverse order, so the queue goes first, then the store and the
    // connection, and the database they use last.
    TestDatabase testDatabase;
    std::unique_ptr<ScoreDatabase> database;
    std::unique_ptr<ScoreStore> store;
    std::unique_ptr<VerificationQueue> queue;
    std::int64_t user = 0;
};
}

TEST_F(QueueOnly, ALeaseThatEndsIsTakenByAnotherWorkerAndOnlyItsVerdictLands)
{
    const std::int64_t registration = registered(65);
    // Every byte value survives the round trip through the database.
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes.push_back(static_cast<char>(i));
    // The result is the id of the registration that the replay was attached to.
    ASSERT_EQ(queue->attach(user, computer, 65, bytes, 1000), registration);
    // Claimed at 1000 for 500, so the lease ends at 1500: worker b gets nothing at 1400 and the
    // same replay at 1600.
    const std::optional<ClaimedReplay> first = queue->claim("worker a", 1000, 500);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->registration, registration);
    EXPECT_EQ(first->bytes, bytes);
    EXPECT_FALSE(queue->claim("worker b", 1400, 500));
    const std::optional<ClaimedReplay> second = queue->claim("worker b", 1600, 500);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->registration, registration);
    // A claimed replay counts as waiting until its verdict, and its age still runs from the upload
    // at 1000, not from a claim.
    EXPECT_EQ(queue->depth().waiting, 1);
    EXPECT_EQ(queue->depth().oldestQueuedAt, 1000);
    // Worker a lost its lease to b, so its late verdict is turned down and the state stays
    // pending. Otherwise a slow worker could overwrite the result of the one that holds the replay
    // now.
    EXPECT_FALSE(queue->finish("worker a", registration, Verification::verified));
    EXPECT_EQ(store->verificationOf(registration), "pending");
    EXPECT_TRUE(queue->finish("worker b", registration, Verification::rejected));
    EXPECT_EQ(store->verificationOf(registration), "rejected");
    EXPECT_EQ(queue->depth().waiting, 0);
    EXPECT_TRUE(keptReplays().empty());
}

TEST_F(QueueOnly, AReplacedUploadLandsNoVerdictOfTheReplayBefore)
{
    const std::int64_t registration = registered(65);
    queue->attach(user, computer, 65, "first", 1000);
    ASSERT_TRUE(queue->claim("worker a", 1000, 500));
    // The new upload ends the claim on the old one. Worker a's verdict is about "first" and must
    // not settle "second".
    queue->attach(user, computer, 65, "second", 1100);
    EXPECT_FALSE(queue->finish("worker a", registration, Verification::rejected));
    // Worker a's lease would have run until 1500; that b gets the replay at 1200 shows that the
    // lease went with the replaced upload.
    const std::optional<ClaimedReplay> again = queue->claim("worker b", 1200, 500);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->bytes, "second");
}

TEST_F(QueueOnly, OnlyTheProofOfThePlayersBestVerifiedScoreIsKept)
{
    const std::int64_t low = registered(50);
    const std::int64_t high = registered(65);
    const std::int64_t later = registered(60);
    const std::int64_t unproven = registered(70);
    // The registration id is added to the time, so the replays queue in the order 50, 65, 60, 70
    // and three claims leave 70 unjudged.
    for (const auto& [registration, score] :
         std::vector<std::pair<std::int64_t, std::int64_t>>{{low, 50}, {high, 65}, {later, 60}, {unproven, 70}})
        queue->attach(user, computer, score, "replay " + std::to_string(score), 1000 + registration);
    for (int i = 0; i < 3; ++i)
    {
        const std::optional<ClaimedReplay> claimed = queue->claim("worker", 2000, 500);
        ASSERT_TRUE(claimed);
        // Settled in turn, 65 replaces 50 as the best proof, and 60 comes after it without being
        // better, so neither 50 nor 60 keeps its bytes.
        EXPECT_TRUE(queue->finish("worker", claimed->registration, Verification::verified));
    }
    // The pending replay of a higher score stays until its verdict.
    EXPECT_EQ(keptReplays(), (std::vector<std::string>{"replay 65", "replay 70"}));
    EXPECT_EQ(queue->verifiedReplay(high), "replay 65");
    // The score itself was verified, but its replay gave way to the better one.
    EXPECT_FALSE(queue->verifiedReplay(low));
}

namespace
{
// A server that verifies nothing itself: workers of their own process do, as on another machine.
class WorkersApart : public ReplayUploads
{
protected:
    void configure(ServerConfig& config) override
    {
        ReplayUploads::configure(config);
        // Without workers in the server, an upload stays pending until another process claims it,
        // so a verdict can only come from there.
        config.verifiers = 0;
    }
    // The workers know the builds the server knows: the registrations' and the recorder's.
    std::unique_ptr<ChildProgram> startWorkers(const std::string& program, const std::string& log)
    {
        // The list must name the build that the registration forms carry, or the workers would not
        // know it. The option --known-build adds the headless program, which the recorded replays
        // name as theirs.
        const std::filesystem::path builds = testDatabase.folder() / "known-builds";
        std::ofstream(builds) << "# the registrations' build\n"
                              << serverGameVersion << " 1234abcd 1500000 test build\n";
        return std::make_unique<ChildProgram>(
            SANDOLIN_SCORES_PROGRAM,
            std::vector<std::string>{"verify", "--database", testDatabase.url(), "--known-builds", builds.string(),
                                     "--known-build", SANDOLIN_SIM_PROGRAM, "--verifier", program, "--verifiers", "1",
                                     "--verifier-memory-mb", std::to_string(verifierMemoryMb)},
            testDatabase.folder() / log);
    }
};
}

TEST_F(WorkersApart, AWorkerProcessOfItsOwnDrainsTheQueue)
{
    const std::string genuine = recordedReplay(testDatabase.folder());
    const std::int64_t junk = registerBob(100);
    const std::int64_t proven = registerBob(65);
    ASSERT_EQ(upload("bob@example.org", 100, "SNDR junk")->status, 202);
    ASSERT_EQ(upload("bob@example.org", 65, genuine)->status, 202);
    // Nothing has claimed the replay yet, which shows that the server left it alone.
    EXPECT_EQ(store->verificationOf(proven), "pending");
    const std::unique_ptr<ChildProgram> workers = startWorkers(SANDOLIN_SIM_PROGRAM, "workers.log");
    EXPECT_EQ(settledVerification(junk), "rejected") << readWholeFile(testDatabase.folder() / "workers.log");
    EXPECT_EQ(settledVerification(proven), "verified");
}

TEST_F(WorkersApart, WorkersRemoveTheReplayFilesAnEarlierVersionLeftBehind)
{
    const std::filesystem::path left = std::filesystem::temp_directory_path() / "sandolin-replay-Ab12Cd";
    const std::filesystem::path recent = std::filesystem::temp_directory_path() / "sandolin-replay-Ef34Gh";
    std::ofstream(left) << "SNDR";
    std::ofstream(recent) << "SNDR";
    // Only this file is made two hours old; the other keeps the time of its creation.
    std::filesystem::last_write_time(left, std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
    {
        // Creating the workers is enough to start the removal. The block ends them before the
        // files are checked, and the reverse order of destruction ends them before the queue and
        // metrics they use.
        Metrics metrics;
        VerificationQueue queue(*database, *store);
        const KnownBuilds builds;
        const ReplayVerifier workers(queue, builds, ReplayVerifier::Limits{{}, 1, 0, 1, 1000}, metrics);
    }
    EXPECT_FALSE(std::filesystem::exists(left));
    // One that a verification of a running earlier server may still be reading stays.
    EXPECT_TRUE(std::filesystem::exists(recent));
    // The folder is the system's own temporary one, not the test's, so the file that was rightly
    // kept has to be removed by hand.
    std::filesystem::remove(recent);
}

TEST_F(WorkersApart, AVerifierEndsWithItsKilledWorkerProcess)
{
    const std::filesystem::path pidFile = testDatabase.folder() / "verifier.pid";
    const std::filesystem::path script = testDatabase.folder() / "stuck-verifier";
    // The script writes its process id to another name and then renames the file. A rename within
    // one folder happens in one step, so once the file exists it holds the whole number and is
    // never read half written.
    std::ofstream(script) << "#!/bin/sh\necho $$ > " << pidFile.string() << ".new\nmv " << pidFile.string() << ".new "
                          << pidFile.string() << "\nwhile :; do :; done\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    registerBob(100);
    ASSERT_EQ(upload("bob@example.org", 100, "SNDR junk")->status, 202);
    std::unique_ptr<ChildProgram> workers = startWorkers(script.string(), "workers.log");
    // One deadline covers both waits, for the verifier to start and for it to end.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!std::filesystem::exists(pidFile) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(std::filesystem::exists(pidFile)) << readWholeFile(testDatabase.folder() / "workers.log");
    const pid_t verifierPid = std::stoi(readWholeFile(pidFile));
    // SIGKILL cannot be caught, so the worker process gets no chance to stop its verifier on the
    // way out.
    workers->sendSignal(SIGKILL);
    workers->wait(std::chrono::seconds(20));
    // Signal 0 sends nothing and only checks whether the process still exists; the call returns 0
    // as long as it does.
    while (kill(verifierPid, 0) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_NE(kill(verifierPid, 0), 0) << "the verifier outlived its worker process";
}

TEST_F(QueueOnly, ReplaysKeptAsTextBeforeBecomeBytesAndRejectedOnesGo)
{
    const std::int64_t verified = registered(65);
    const std::int64_t rejected = registered(70);
    const std::unique_ptr<SqlConnection> sql = testDatabase.connect();
    // Writes the older form directly: the replay as hex text in the registration's row.
    // 534E4452FF00 stands for the six bytes of "SNDR" followed by FF and 00.
    sql->run("UPDATE registrations SET verification = 'verified', replay = '534E4452FF00' WHERE id = $1", {verified});
    sql->run("UPDATE registrations SET verification = 'rejected', replay = '4A554E4B' WHERE id = $1", {rejected});
    queue->moveTextReplays();
    // The length of 6 is given because the last byte is zero, which a plain C string would lose.
    // Only the verified replay was moved to the new table.
    EXPECT_EQ(keptReplays(), (std::vector<std::string>{std::string("SNDR\xFF\0", 6)}));
    EXPECT_EQ(queue->verifiedReplay(verified), std::string("SNDR\xFF\0", 6));
    // The text is cleared from both rows, from the rejected one without a copy being kept.
    EXPECT_TRUE(sql->run("SELECT id FROM registrations WHERE replay IS NOT NULL", {}).empty());
}
