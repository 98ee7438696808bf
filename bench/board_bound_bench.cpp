// The window's largest board and the time of the moves it asks for there: the computer's move at
// level 5 (every move the tick asks for) on square boards around the bound, empty, a quarter full
// and half full, and the opening move at level 7 that "Computer first" asks for on an empty board.
// The part-filled positions come from a seeded game the engine plays against itself at level 2, so
// they are positions a match really reaches, with nobody having won yet.
#include "TForm1.h"
#include "tamlo.h"
#include "tamlo_internal.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace ti = tamlo_internal;

namespace {

// The columns of a game played from the empty side x side board until fill (in percent of the
// cells) is reached with no winner, by the engine against itself at level 2: the first such game
// after skipping skip of them.
std::vector<int> midgame(int side, int fill, int skip)
{
    const int target = side * side * fill / 100;
    for (unsigned seed = 1;; ++seed) {
        std::vector<int> columns;
        startgame(side, side, 4);
        ti::setrandomstate(seed);
        int player = 0;
        while (static_cast<int>(columns.size()) < target && !haswon(0) && !haswon(1)) {
            int column = -1;
            if (!computermove(player, 2, &column, nullptr))
                break;
            columns.push_back(column);
            player ^= 1;
        }
        const bool won = haswon(0) || haswon(1);
        finishgame();
        if (!won && static_cast<int>(columns.size()) == target && skip-- == 0)
            return columns;
    }
}

void setup(int side, const std::vector<int> &columns)
{
    startgame(side, side, 4);
    int player = 0;
    for (int column : columns) {
        playcolumn(player, column, nullptr);
        player ^= 1;
    }
}

// One computer move at level for the side to move, from the same position every iteration.
void movebench(benchmark::State &state)
{
    const int side = static_cast<int>(state.range(0));
    const int fill = static_cast<int>(state.range(1));
    const int level = static_cast<int>(state.range(2));
    const int game = static_cast<int>(state.range(3));
    const std::vector<int> columns = midgame(side, fill, game);
    const int player = static_cast<int>(columns.size() % 2);
    const unsigned long long leaves = ti::leafcount;
    for (auto _ : state) {
        state.PauseTiming();
        setup(side, columns);
        ti::setrandomstate(1);
        state.ResumeTiming();
        int column = -1;
        benchmark::DoNotOptimize(computermove(player, level, &column, nullptr));
        benchmark::DoNotOptimize(column);
        state.PauseTiming();
        finishgame();
        state.ResumeTiming();
    }
    state.counters["discs"] = static_cast<double>(columns.size());
    state.counters["leaves/move"] =
        static_cast<double>(ti::leafcount - leaves) / static_cast<double>(state.iterations());
    state.counters["bound"] = maxboardside;
}

// Four games per board and fill, since the time a search takes depends much on the position.
void level5args(benchmark::internal::Benchmark *bench)
{
    for (int side : {16, 18, 20, 22, 24, 26})
        bench->Args({side, 0, 5, 0});
    for (int side : {16, 18, 20, 22, 24, 26})
        for (int fill : {10, 25, 40, 55})
            for (int game = 0; game < 4; ++game)
                bench->Args({side, fill, 5, game});
}

void level7args(benchmark::internal::Benchmark *bench)
{
    for (int side : {14, 16, 18, 20, 22, 24})
        bench->Args({side, 0, 7, 0});
}

BENCHMARK(movebench)
    ->ArgNames({"side", "fill%", "level", "game"})
    ->Apply(level5args)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.2);
BENCHMARK(movebench)
    ->ArgNames({"side", "fill%", "level", "game"})
    ->Apply(level7args)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

BENCHMARK_MAIN();
