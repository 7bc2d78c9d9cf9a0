// What junk uploads cost the score server: one signed-up player registers 265 scores and sends a
// 256 KiB junk replay for each, as fast as the server answers (the abuse run the storage bounds
// were made against); then the 42-byte replay that claims a week of play, beside a genuine game.
// Reports the uploads taken and refused, the replay bytes stored per registration once the queue
// is drained, and the verification time of the bomb as a ratio to the genuine game's.
//   usage: scores_replay_storage SANDOLIN_SIM GENUINE_REPLAY [DATABASE]
#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "PasswordHasher.h"
#include "ScoreServer.h"
#include "objects/GuardedCounter.h"
#include "online/QueryValue.h"
#include "online/RegistrationRecord.h"
#include "online/ReplayPasswordHeader.h"
#include "online/ScoreForm.h"

namespace
{
// The scores registered in the abuse run are 1000 to 1264, one for each of these, so no two
// registrations share a score.
constexpr int registrations = 265;
// The same integrity and length go into the forms and into the server's list of known builds, so
// the two places must keep using these constants together.
constexpr std::uint32_t buildIntegrity = 0x1234ABCDu;
constexpr std::uint32_t buildLength = 1500000u;
const char* const computer = "01234567-89AB-CDEF-0123-456789ABCDEF";

// The body of one score registration, as the game would post it. The password must be the one that
// main gives both accounts and puts in the upload header, or the registrations would fail their
// login.
std::string form(const std::string& user, std::int32_t score)
{
    RegistrationRecord record;
    record.userName = user;
    record.password = "secret9";
    record.gameId = 33;
    record.submittedScore = score;
    record.scorePlayTime = 60000;
    record.totalPlayTime = 120000;
    record.bestValueCell = score;
    // The check cell is computed from the same score as the value cell, so that the pair agrees
    // for whatever score is asked for.
    record.bestCheckCell = GuardedCounter::checkFor(score);
    const ScoreMeasurements measured{2000, "CPU", buildIntegrity, buildLength, computer};
    // The key is that of a default OnlineConfig; main sets no key on the server's config either.
    return buildScoreForm(record, measured, OnlineConfig{}.scrambleKey);
}

std::string fileBytes(const std::string& path)
{
    // Binary mode keeps the replay's bytes as they are. A file that cannot be opened gives an
    // empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The first column of the first row as a number, with an empty value read as 0. The statement must
// return a row, since at(0) throws without one; the COUNT and SUM queries used here do so even on
// empty tables.
std::int64_t single(ScoreDatabase& database, const char* sql)
{
    return withConnection(database, [&](SqlConnection& connection) {
        const std::string value = connection.run(sql).at(0).at(0);
        return value.empty() ? std::int64_t{0} : std::stoll(value);
    });
}

// Waits until no verification is left in the queue; the seconds it took.
double drained(ScoreDatabase& database)
{
    const auto start = std::chrono::steady_clock::now();
    // Only the server's side empties the queue, so the server must be running, and there is no
    // limit to the wait. The 10 ms sleep also means that the time returned can be about that much
    // too long.
    while (single(database, "SELECT COUNT(*) FROM verification_queue") > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}

int main(int argc, char** argv)
{
    // The hasher is initialised only after the argument count is right, and before the first hash
    // is made below.
    if (argc < 3 || argc > 4 || !PasswordHasher::initialise())
    {
        std::fprintf(stderr, "usage: scores_replay_storage SANDOLIN_SIM GENUINE_REPLAY [DATABASE]\n");
        return 2;
    }
    const std::string genuine = fileBytes(argv[2]);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "sandolin-replay-storage-bench";
    // Whatever an earlier run left goes first, so that the default database starts empty. The
    // folder stays in place after the run.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    ScoreDatabase database(argc == 4 ? argv[3] : (folder / "scores.db").string());
    ScoreStore store(database);
    // The account is made straight through the store, so no sign-up attempt is counted for it.
    store.createAccount("mallory@example.org", "Mallory", PasswordHasher::hash("secret9"), wallClockMs());
    ServerConfig config;
    // Port 0 lets the system pick a free port; the client below asks the server which one it got.
    config.listenPort = 0;
    config.verifier = argv[1];
    config.verifiers = 2;
    // The forms claim this build. The program named on the command line joins the list as well,
    // when ofFile gives a result for it.
    config.knownBuilds.add({buildIntegrity, buildLength});
    if (const std::optional<ProgramFileCheck> recorder = KnownBuilds::ofFile(argv[1]))
        config.knownBuilds.add(*recorder);
    std::ostringstream log;
    ScoreServer server(config, database, log);
    // Binding comes before the thread and the client, because the port is known only afterwards.
    if (!server.bind())
        return 1;
    std::thread serving([&] { server.run(); });
    httplib::Client client("127.0.0.1", server.port());
    client.set_read_timeout(std::chrono::seconds(60));
    const httplib::Headers password{{replayPasswordHeader, escapeQueryValue("secret9")}};
    // Sends one replay and gives the HTTP status, or 0 when no reply came, for example after the
    // 60 s read timeout.
    const auto upload = [&](std::int32_t score, const std::string& replay) {
        const std::string path =
            "/replay?user=mallory@example.org&computer=" + std::string(computer) + "&score=" + std::to_string(score);
        const httplib::Result reply = client.Post(path.c_str(), password, replay, "application/octet-stream");
        return reply ? reply->status : 0;
    };

    const std::string junk(256 * 1024, 'J');
    int taken = 0;
    int refused = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < registrations; ++i)
    {
        // The registration goes first, because the upload names it by player, computer and score.
        client.Post("/r0005.asp", form("mallory@example.org", 1000 + i), "application/x-www-form-urlencoded");
        const int status = upload(1000 + i, junk);
        // Each comparison adds 1 or 0. A status other than 202 or 429, or no reply, counts in
        // neither sum, so the two can add up to less than 265.
        taken += status == 202;
        refused += status == 429;
    }
    // Taken before the queue is drained, so this is the time of the requests and not of the
    // verification left over.
    const double abuseSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    drained(database);
    // SUM over no rows is NULL, which COALESCE turns into 0 when no replay is left.
    const std::int64_t stored = single(database, "SELECT COALESCE(SUM(LENGTH(bytes)), 0) FROM replays");
    // Counts the rows really recorded rather than the requests sent; the report divides by it and
    // guards against 0.
    const std::int64_t rows = single(database, "SELECT COUNT(*) FROM registrations");
    std::printf("abuse run: %d registrations with 256 KiB junk uploads in %.1f s: %d uploads taken, %d refused\n",
                registrations, abuseSeconds, taken, refused);
    std::printf("replay bytes stored after the queue drained: %lld in all, %.1f per registration "
                "(bound: 0 for rejected junk; before: 262144 as 524288 hex characters)\n",
                static_cast<long long>(stored),
                rows == 0 ? 0.0 : static_cast<double>(stored) / static_cast<double>(rows));

    // The bomb against a genuine game: each on a registration of its own, verified alone. The
    // uploads of the hour are spent, so these come from a second player.
    store.createAccount("alice@example.org", "Alice", PasswordHasher::hash("secret9"), wallClockMs());
    // The clock starts after the registration, so the result covers the upload, its verification
    // and the polling in drained, but not the login and the form.
    const auto timed = [&](std::int32_t score, const std::string& replay) {
        client.Post("/r0005.asp", form("alice@example.org", score), "application/x-www-form-urlencoded");
        const std::string path =
            "/replay?user=alice@example.org&computer=" + std::string(computer) + "&score=" + std::to_string(score);
        const auto sent = std::chrono::steady_clock::now();
        client.Post(path.c_str(), password, replay, "application/octet-stream");
        drained(database);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
    };
    const unsigned char bombBytes[] = {0x53, 0x4e, 0x44, 0x52, 0x01, 0x00, 0x03, 0x31, 0x2e, 0x30, 0x00,
                                       0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
                                       0x00, 0x80, 0x80, 0x80, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01,
                                       0x00, 0x80, 0x80, 0x80, 0x08, 0x94, 0x2b, 0x56, 0xf2};
    // The genuine file is registered with 65 points, so GENUINE_REPLAY must be a game of that
    // score for the report to hold.
    const double genuineSeconds = timed(65, genuine);
    // The length is passed explicitly because the bytes contain zeros: read as a C string, the
    // replay would end after five bytes.
    const double bombSeconds = timed(0, std::string(reinterpret_cast<const char*>(bombBytes), sizeof bombBytes));
    std::printf("verification: the 42-byte bomb %.3f s, a genuine 65-point game %.3f s (ratio %.2f; "
                "before: 6.5 s of CPU for the bomb)\n",
                bombSeconds, genuineSeconds, bombSeconds / genuineSeconds);
    // The stop must come before the join, which waits for run() to return.
    server.stop();
    serving.join();
    return 0;
}
