// Prints the search fingerprint (the moves per position and seed, the leaf total and the hash) and
// times the whole set of searches that make it, with their leaf positions per second.
#include "fingerprint.h"

#include <benchmark/benchmark.h>

#include <cinttypes>
#include <cstdio>

namespace {

void printfingerprint()
{
    fingerprint::Result r = fingerprint::run();
    const auto &all = fingerprint::positions();
    std::printf("search fingerprint: moves for levels 1 up, one line per position and seed\n");
    for (int i = 0; i < static_cast<int>(all.size()); ++i)
        for (int seed = 0; seed < static_cast<int>(fingerprint::seeds().size()); ++seed)
            std::printf("  %-12s seed %08" PRIx32 "  %s\n", all[static_cast<std::size_t>(i)].name,
                        fingerprint::seeds()[static_cast<std::size_t>(seed)],
                        fingerprint::moves(r, i, seed).c_str());
    std::printf("searches %zu  leaves %llu  hash %016" PRIx64 "\n\n", r.searches.size(), r.leaves,
                r.hash);
    std::fflush(stdout);
}

void BM_Fingerprint(benchmark::State &state)
{
    unsigned long long leaves = 0;
    for (auto _ : state) {
        fingerprint::Result r = fingerprint::run();
        leaves += r.leaves;
        benchmark::DoNotOptimize(r.hash);
    }
    state.counters["leaves/s"] =
        benchmark::Counter(static_cast<double>(leaves), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Fingerprint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    printfingerprint();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
