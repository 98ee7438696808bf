// The search fingerprint: the computer's moves over a fixed set of positions, board sizes, levels
// and generator states, with the number of leaf positions searched for each. Any change to what
// the search does (its order, its cuts, its values, its tie-break) changes the fingerprint; a
// change that only makes the same search faster leaves it alone.
#ifndef TAMLO_FINGERPRINT_H
#define TAMLO_FINGERPRINT_H

#include "tamlo.h"
#include "tamlo_internal.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fingerprint {

// A position to search from: the board, the columns played in turn from player 0, and the deepest
// level searched there (every level from 1 up to it is searched).
struct Position {
    const char *name;
    int width, height;
    std::vector<int> columns;
    int deepest;
};

// The generator states every search starts from, so that each tie-break is tried more than one way.
inline const std::vector<std::uint32_t> &seeds()
{
    static const std::vector<std::uint32_t> states{1u, 0x2545f491u, 0xdeadbeefu};
    return states;
}

inline const std::vector<Position> &positions()
{
    static const std::vector<Position> all{
        {"7x5 empty", 7, 5, {}, 9},
        {"7x5 middle", 7, 5, {3, 3, 4, 2, 2, 4, 1}, 9},
        {"7x6 3324", 7, 6, {3, 3, 2, 4}, 9},
        {"7x6 threat", 7, 6, {3, 4, 3, 4, 2, 2, 0}, 9},
        {"6x7 open", 6, 7, {2, 3, 2}, 9},
        {"9x7 open", 9, 7, {4, 4, 3, 5}, 8},
        {"10x10 open", 10, 10, {5, 4, 5, 6}, 6},
    };
    return all;
}

// One search of the fingerprint.
struct Search {
    int position; // index into positions()
    int seed;     // index into seeds()
    int level;
    int column; // the move chosen
    unsigned long long leaves;
};

struct Result {
    std::vector<Search> searches;
    unsigned long long leaves = 0; // over every search
    std::uint64_t hash = 0;        // of every move and leaf count, in order
};

// The moves chosen at one position for one seed, as one digit (or letter past 9) per level.
inline std::string moves(const Result &r, int position, int seed)
{
    std::string text;
    for (const Search &s : r.searches)
        if (s.position == position && s.seed == seed)
            text += static_cast<char>(s.column < 10 ? '0' + s.column : 'a' + s.column - 10);
    return text;
}

// Runs every search of the fingerprint. Needs no game set up; leaves none.
inline Result run()
{
    Result r;
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a over the moves and the leaf counts
    auto mix = [&hash](unsigned long long value) {
        for (int k = 0; k < 8; ++k) {
            hash ^= (value >> (8 * k)) & 0xffu;
            hash *= 1099511628211ull;
        }
    };
    const std::vector<Position> &all = positions();
    for (int i = 0; i < static_cast<int>(all.size()); ++i) {
        const Position &p = all[static_cast<std::size_t>(i)];
        for (int seed = 0; seed < static_cast<int>(seeds().size()); ++seed) {
            for (int level = 1; level <= p.deepest; ++level) {
                startgame(p.width, p.height, 4);
                int player = 0;
                for (int column : p.columns) {
                    playcolumn(player, column, nullptr);
                    player ^= 1;
                }
                tamlo_internal::setrandomstate(seeds()[static_cast<std::size_t>(seed)]);
                unsigned long long before = tamlo_internal::leafcount;
                int column = -1;
                computermove(player, level, &column, nullptr);
                unsigned long long leaves = tamlo_internal::leafcount - before;
                finishgame();
                r.searches.push_back({i, seed, level, column, leaves});
                r.leaves += leaves;
                mix(static_cast<unsigned long long>(column));
                mix(leaves);
            }
        }
    }
    r.hash = hash;
    return r;
}

} // namespace fingerprint

#endif
