// How many argon2id password checks this machine does per second with the server's cost, on a
// given number of threads at once: the peer that the load script measures the server against.
//   usage: scores_password_rate THREADS SECONDS
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "PasswordHasher.h"

int main(int argc, char** argv)
{
    if (argc != 3 || std::atoi(argv[1]) < 1 || std::atoi(argv[2]) < 1 || !PasswordHasher::initialise())
    {
        std::fprintf(stderr, "usage: scores_password_rate THREADS SECONDS\n");
        return 2;
    }
    const int threads = std::atoi(argv[1]);
    const auto length = std::chrono::seconds(std::atoi(argv[2]));
    const std::string stored = PasswordHasher::hash("secret1");
    std::atomic<long> checks{0};
    std::atomic<bool> failed{false};
    const auto end = std::chrono::steady_clock::now() + length;
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i)
        workers.emplace_back([&] {
            while (std::chrono::steady_clock::now() < end)
            {
                if (!PasswordHasher::matches(stored, "secret1"))
                    failed = true;
                ++checks;
            }
        });
    const auto start = std::chrono::steady_clock::now();
    for (std::thread& worker : workers)
        worker.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (failed)
        return 1;
    std::printf("%.2f\n", static_cast<double>(checks) / seconds);
    return 0;
}
