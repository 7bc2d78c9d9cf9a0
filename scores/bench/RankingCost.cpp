// What the competition's pages cost as registrations pile up: fills a score database through the
// store (registrations and verdicts as the server records them) and, at each size, times the
// first and the last page of the ranking under both ranks and the account page of the player
// with the most registrations and of one with few, against the bound of 10 ms a page. After each
// fill the database's upkeep runs once, as autovacuum would between the fill and the pages.
//   usage: scores_ranking_cost [--database URL] [--sizes 1000,100000,1000000] [--players N]
// Without --database it works on an SQLite file in a temporary folder. The players number at most
// --players (default 50000); one of them sends a fifth of all registrations.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Pages.h"
#include "ScoreStore.h"

namespace
{
constexpr double boundMs = 10.0;
constexpr int repeats = 21;

struct Options
{
    std::string database;
    std::vector<std::int64_t> sizes{1000, 100000};
    std::int64_t players = 50000;
};

bool readOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--database")
            options.database = value;
        else if (name == "--players")
            options.players = std::atoll(value.c_str());
        else if (name == "--sizes")
        {
            options.sizes.clear();
            std::stringstream list(value);
            for (std::string size; std::getline(list, size, ',');)
                options.sizes.push_back(std::atoll(size.c_str()));
        }
        else
            return false;
    }
    return argc % 2 == 1 && options.players > 1 && !options.sizes.empty() &&
           std::is_sorted(options.sizes.begin(), options.sizes.end()) && options.sizes.front() > 0;
}

// The median of repeated runs of work, in milliseconds.
template <class Work>
double medianMs(Work&& work)
{
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + repeats / 2, times.end());
    return times[repeats / 2];
}

void report(std::int64_t registrations, std::int64_t players, const char* what, double ms)
{
    std::printf("%9lld registrations %6lld players  %-42s %8.3f ms  %5.2f of the bound\n",
                static_cast<long long>(registrations), static_cast<long long>(players), what, ms, ms / boundMs);
}

SubmittedScore scoreOf(std::int32_t score)
{
    SubmittedScore form;
    form.score = score;
    form.scorePlayTime = 60000;
    form.totalPlayTime = 120000;
    form.systemDescription = "CPU INTEL PENTIUM Ver 5.1 Build 2600";
    form.computerId = "01234567-89AB-CDEF-0123-456789ABCDEF";
    form.valueCell = score;
    return form;
}
}

int main(int argc, char** argv)
{
    Options options;
    if (!readOptions(argc, argv, options))
    {
        std::fprintf(stderr, "usage: scores_ranking_cost [--database URL] [--sizes 1000,100000,1000000] "
                             "[--players N]\n");
        return 2;
    }
    std::filesystem::path temporary;
    if (options.database.empty())
    {
        temporary = std::filesystem::temp_directory_path() /
                    ("sandolin-ranking-cost-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(temporary);
        options.database = (temporary / "scores.db").string();
    }
    int status = 0;
    try
    {
        ScoreDatabase database(options.database);
        ScoreStore store(database);
        std::mt19937 random(33);
        std::vector<std::int64_t> users;
        std::int64_t heavy = 0;
        std::int64_t registrations = 0;
        const std::int64_t now = wallClockMs();
        for (const std::int64_t size : options.sizes)
        {
            // One player in twenty registrations signs up, up to the number of players asked for.
            const auto playersWanted = std::min(options.players, std::max<std::int64_t>(2, size / 20));
            while (static_cast<std::int64_t>(users.size()) < playersWanted)
            {
                const std::string n = std::to_string(users.size());
                users.push_back(
                    store.createAccount("player" + n + "@example.org", "Player " + n, "not a password hash", now));
            }
            heavy = users.front();
            for (; registrations < size; ++registrations)
            {
                const std::int64_t user = registrations % 5 == 0 ? heavy : users[1 + random() % (users.size() - 1)];
                const auto score = static_cast<std::int32_t>(1 + random() % 100000);
                store.recordRegistration(user, scoreOf(score), true, now + registrations);
                // One in four is proven by its replay.
                if (random() % 4 == 0)
                {
                    withConnection(database, [&](SqlConnection& sql) {
                        SqlTransaction transaction(sql);
                        const auto rows = sql.run("UPDATE registrations SET verification = 'pending' WHERE id = "
                                                  "(SELECT MAX(id) FROM registrations WHERE user_id = $1) RETURNING id",
                                                  {user});
                        store.markVerification(sql, std::stoll(rows.at(0).at(0)), Verification::verified);
                        transaction.commit();
                    });
                }
            }
            // What the database's own upkeep (autovacuum, on SQLite the planner's statistics) does
            // between a burst of writes like this fill and the next page.
            withConnection(database, [&](SqlConnection& sql) {
                sql.run(ScoreDatabase::isPostgresUrl(options.database) ? "VACUUM ANALYZE" : "ANALYZE");
            });
            const auto players = static_cast<std::int64_t>(users.size());
            const std::int64_t lastPage = Pages::pageOfPlace(players);
            for (const Ranking ranking : {Ranking::best, Ranking::verified})
            {
                const char* name = ranking == Ranking::best ? "best" : "verified";
                const auto page = [&](std::int64_t number) {
                    return medianMs([&] {
                        const auto shown =
                            store.ranking(ranking, (number - 1) * Pages::playersPerPage, Pages::playersPerPage + 1);
                        if (Pages::competition(PageLanguage::English, shown, number, false).empty())
                            std::abort();
                    });
                };
                report(registrations, players, (std::string("/competition, ") + name + ", first page").c_str(),
                       page(1));
                report(registrations, players, (std::string("/competition, ") + name + ", last page").c_str(),
                       page(lastPage));
                const auto account = [&](std::int64_t user) {
                    return medianMs([&] {
                        const auto summary = store.summary(user, 50, ranking);
                        if (!summary || Pages::account(PageLanguage::English, *summary, "token").empty())
                            std::abort();
                    });
                };
                report(registrations, players, (std::string("account page, ") + name + ", busiest player").c_str(),
                       account(heavy));
                report(registrations, players, (std::string("account page, ") + name + ", a player").c_str(),
                       account(users.back()));
            }
            std::fflush(stdout);
        }
    }
    catch (const std::exception& failure)
    {
        std::fprintf(stderr, "the benchmark's database failed: %s\n", failure.what());
        status = 1;
    }
    if (!temporary.empty())
        std::filesystem::remove_all(temporary);
    return status;
}
