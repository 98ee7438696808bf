// tamlo internals: the engine's state and its internal operations, for the engine's own tests and
// benchmarks only. The window includes tamlo.h and nothing else.
//
// Everything here lives in the namespace tamlo_internal; the seven public operations of tamlo.h stay
// free functions in the global namespace.
#ifndef TAMLO_INTERNAL_H
#define TAMLO_INTERNAL_H

#include <cstdint>

namespace tamlo_internal {

// The deepest a search goes: level is at most this many plies.
constexpr int maxdepth = 20;

// The value of a win found at the deepest ply, 2147483647 - maxdepth: the least any win is worth.
// startgame needs linecount << num below it, so that every total and every evaluation stays below
// every win.
constexpr long long lowestwin = 2147483647 - maxdepth;

// One board with its line scores. Entry 0 of positions is the live game, entries 1 to maxdepth the
// search's working copies, one per ply.
struct position {
  signed char **cells;  // cells[column][row]: 0 or 1 a player's disc, 2 empty; row 0 at the bottom
  int *linescore[2];    // linescore[p][L]: 1 while line L is empty, doubled per disc of p, 0 once
                        // the other player holds a cell of it
  int total[2];         // total[p]: the sum of linescore[p] over every line
  short winner;         // the player who completed the first line, 2 while nobody has
  int pieces;           // discs on the board; kept for the live position only
};

extern int width;            // columns of the current game
extern int height;           // rows of the current game
extern int num;              // discs in a line needed to win
extern int linecount;        // number of possible winning lines
extern int wintarget;        // 1 << num: the score of a line one player owns completely
extern int ***linesthrough;  // linesthrough[column][row]: lines through the cell, ended by -1
extern int *columnorder;     // the order in which the search tries the columns
extern position positions[maxdepth + 1];  // the live position and the search's copies
extern position *current;                 // always &positions[depth]
extern int depth;                         // index of current; 0 whenever no search runs
extern int positionsmade;                 // entries of positions, from 0, whose storage exists
extern bool gameinprogress;               // a game is set up
extern bool moveinprogress;               // a computer search is running
extern bool seeded;                       // the generator has been seeded in this process

// Leaf positions the search has evaluated since the process started (never reset by the engine).
extern unsigned long long leafcount;

// Called as each search of computermove begins (not for the opening rule's move), when set: lets a
// test look at the program while the search holds it.
extern void (*searchstarting)();

// Allocations the engine has made since the process started (64 bits on every platform: a long
// fuzzing run can pass 2^31), and blocks it holds right now.
extern long long allocationsmade;
extern long blocksheld;

// The part of a source path after its last '/' or '\' (Windows compilers pass either): the file
// name a failed check prints.
const char *sourcename(const char *path);

// Reports a failed check of expression, made in function at line of file, on stderr as
// "tamlo.cpp:LINE: FUNCTION: Assertion `EXPRESSION' failed." and ends the process.
[[noreturn]] void checkfailed(const char *expression, const char *file, int line,
                              const char *function);

// The number of windows of n consecutive cells on a w x h board.
int countlines(int w, int h, int n);

// Drops a disc of player (0 or 1) into column (inside the board) of current. Returns its row, or
// -1 when the column is full (then nothing changes).
int placedisc(int player, int column);

// Updates current's line scores, totals and winner for a disc of p just written at (column, row).
void scoreplacement(int p, int column, int row);

// Copies current into the next entry of the stack and makes it current. The first push to a depth
// in a game allocates that entry; on failure the game is freed and std::bad_alloc is thrown.
void pushposition();

// Drops back to the previous entry of the stack; nothing is copied back.
void popposition();

// The value of current for p, who made the last move, searched down to depth level.
int searchvalue(int p, int level, int alpha, int beta);

// The 15-bit pseudo-random generator: its 32-bit state, and one draw (0 to 32767).
std::uint32_t randomstate();
void setrandomstate(std::uint32_t state);
int nextrandom();

// Makes the allocation n calls from now fail, once: 0 the very next one, 1 the one after it. A
// negative n clears any pending failure.
void failallocationafter(int n);

}  // namespace tamlo_internal

#endif
