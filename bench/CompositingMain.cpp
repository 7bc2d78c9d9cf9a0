// The entry point of sandolin-bench, which holds every benchmark of the program.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
