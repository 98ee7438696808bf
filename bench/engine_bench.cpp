// Speed of the engine: whole computer moves at several levels and board sizes, with the leaf
// positions they search per second, and the cost of one copy of a position against a bare memcpy of
// the same bytes.
#include "tamlo.h"
#include "tamlo_internal.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace ti = tamlo_internal;

namespace {

// The live position as it was before a move, put back after it so that every iteration searches
// the same position (and, after the first, allocates nothing).
class LiveCopy {
public:
    LiveCopy()
    {
        const ti::position &live = ti::positions[0];
        std::size_t cells =
            static_cast<std::size_t>(ti::width) * static_cast<std::size_t>(ti::height);
        cells_.assign(live.cells[0], live.cells[0] + cells);
        scores_.assign(live.linescore[0], live.linescore[0] + 2 * ti::linecount);
        saved_ = live;
    }

    void restore() const
    {
        ti::position &live = ti::positions[0];
        std::memcpy(live.cells[0], cells_.data(), cells_.size());
        std::memcpy(live.linescore[0], scores_.data(), scores_.size() * sizeof(int));
        live.total[0] = saved_.total[0];
        live.total[1] = saved_.total[1];
        live.winner = saved_.winner;
        live.pieces = saved_.pieces;
    }

private:
    std::vector<signed char> cells_;
    std::vector<int> scores_;
    ti::position saved_{};
};

// computermove for player 0 at level on a width x height board after the given columns were played
// in turn, from player 0. Reports moves and leaf positions per second.
void movebench(benchmark::State &state, int width, int height, int level,
               const std::vector<int> &columns)
{
    startgame(width, height, 4);
    int player = 0;
    for (int column : columns) {
        playcolumn(player, column, nullptr);
        player ^= 1;
    }
    LiveCopy before;
    unsigned long long leaves = ti::leafcount;
    for (auto _ : state) {
        ti::setrandomstate(1);
        int column = -1;
        benchmark::DoNotOptimize(computermove(player, level, &column, nullptr));
        benchmark::DoNotOptimize(column);
        before.restore();
    }
    double searched = static_cast<double>(ti::leafcount - leaves);
    state.counters["moves/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["leaves/s"] = benchmark::Counter(searched, benchmark::Counter::kIsRate);
    state.counters["leaves/move"] = searched / static_cast<double>(state.iterations());
    finishgame();
}

const std::vector<int> none;
const std::vector<int> opening = {3, 3, 2, 4};

BENCHMARK_CAPTURE(movebench, 7x5_level5, 7, 5, 5, none)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(movebench, 7x5_level7, 7, 5, 7, none)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(movebench, 7x5_level9, 7, 5, 9, none)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK_CAPTURE(movebench, 7x6_level5, 7, 6, 5, opening)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(movebench, 7x6_level7, 7, 6, 7, opening)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(movebench, 7x6_level9, 7, 6, 9, opening)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(movebench, 10x10_level5, 10, 10, 5, none)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(movebench, 20x20_level5, 20, 20, 5, none)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK_CAPTURE(movebench, 30x30_level5, 30, 30, 5, none)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// One pushposition and popposition on a side x side board: the copy of its cells and both score
// arrays, with the entry's storage already made.
void pushbench(benchmark::State &state)
{
    int side = static_cast<int>(state.range(0));
    startgame(side, side, 4);
    ti::pushposition();
    ti::popposition();
    for (auto _ : state) {
        ti::pushposition();
        benchmark::DoNotOptimize(ti::current->cells[0]);
        benchmark::ClobberMemory();
        ti::popposition();
    }
    std::size_t bytes = static_cast<std::size_t>(side) * static_cast<std::size_t>(side) +
                        2 * static_cast<std::size_t>(ti::linecount) * sizeof(int);
    state.SetBytesProcessed(static_cast<long long>(state.iterations()) *
                            static_cast<long long>(bytes));
    finishgame();
}

// The same bytes copied by two bare memcpy calls between blocks of the same sizes.
void memcpybench(benchmark::State &state)
{
    int side = static_cast<int>(state.range(0));
    std::size_t cells = static_cast<std::size_t>(side) * static_cast<std::size_t>(side);
    std::size_t scores = 2 * static_cast<std::size_t>(ti::countlines(side, side, 4)) * sizeof(int);
    std::vector<char> from(cells + scores, 1);
    std::vector<char> to(cells + scores);
    std::vector<char> scoresfrom(scores, 1);
    std::vector<char> scoresto(scores);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), cells);
        std::memcpy(scoresto.data(), scoresfrom.data(), scores);
        benchmark::DoNotOptimize(to.data());
        benchmark::DoNotOptimize(scoresto.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<long long>(state.iterations()) *
                            static_cast<long long>(cells + scores));
}

BENCHMARK(pushbench)->Arg(20)->Arg(30);
BENCHMARK(memcpybench)->Arg(20)->Arg(30);

} // namespace

BENCHMARK_MAIN();
