// The engine's search speed with no benchmark library, so that the same measurement builds for
// Linux and, cross-built, for Windows (where Google Benchmark is not at hand) and the two can be
// compared on one machine in the same minute. Whole computer moves on the positions engine_bench
// uses; each figure is the median of 5 runs of at least 0.5 s each.
//
// Usage: tamlo_engine_speed [case-name-substring]
#include "tamlo.h"
#include "tamlo_internal.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace ti = tamlo_internal;

namespace {

struct Case {
    const char *name;
    int width, height, level;
    std::vector<int> columns; // played in turn from player 0 before the measured move
};

double MedianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void Measure(const Case &c)
{
    using clock = std::chrono::steady_clock;
    std::vector<double> permove;
    std::vector<double> leavespersecond;
    for (int run = 0; run < 5; ++run) {
        long moves = 0;
        unsigned long long leaves = 0;
        const clock::time_point start = clock::now();
        double seconds = 0;
        do {
            // A fresh game each time: the same position, and the search's storage already made
            // after the first move, as in engine_bench.
            startgame(c.width, c.height, 4);
            int player = 0;
            for (int column : c.columns) {
                playcolumn(player, column, nullptr);
                player ^= 1;
            }
            ti::setrandomstate(1);
            const unsigned long long before = ti::leafcount;
            const clock::time_point moved = clock::now();
            int column = -1;
            computermove(player, c.level, &column, nullptr);
            seconds += std::chrono::duration<double>(clock::now() - moved).count();
            leaves += ti::leafcount - before;
            finishgame();
            ++moves;
        } while (std::chrono::duration<double>(clock::now() - start).count() < 0.5);
        permove.push_back(seconds / static_cast<double>(moves) * 1000.0);
        leavespersecond.push_back(static_cast<double>(leaves) / seconds);
    }
    std::printf("%-12s %10.3f ms/move %12.0f leaves/s\n", c.name, MedianOf(permove),
                MedianOf(leavespersecond));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    const std::vector<int> opening = {3, 3, 2, 4};
    const Case cases[] = {
        {"7x5_level5", 7, 5, 5, {}},
        {"7x5_level7", 7, 5, 7, {}},
        {"7x5_level9", 7, 5, 9, {}},
        {"7x6_level5", 7, 6, 5, opening},
        {"7x6_level7", 7, 6, 7, opening},
        // The window's "Computer first" opening on the largest board (bench/web/first_move_web.py).
        {"20x20_level7", 20, 20, 7, {}},
    };
    for (const Case &c : cases)
        if (argc < 2 || std::strstr(c.name, argv[1]) != nullptr)
            Measure(c);
    return 0;
}
