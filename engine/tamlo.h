// tamlo: the game engine. One game of n in a row on an upright grid at a time, per process.
//
// Calling order: startgame, then any number of playcolumn, computermove, boardcells, haswon and
// boardfull, then finishgame; after that startgame may be called again. A call made out of order, or
// with arguments outside their stated range, prints the failed check and ends the process.
#ifndef TAMLO_H
#define TAMLO_H

// Sets up a new game on a board of width columns and height rows, won by num cells in a line.
// Needs: no game set up; width >= 1, height >= 1, 1 <= num <= 30; and the board's number of lines
// of num cells, times 1 << num, below 2147483627 (2^31 - 21), so that a player's line scores sum to
// an int below the value of any win. A board of at most 5000 x 5000 cells with num 4 qualifies; with
// num 30 a board may hold one line only.
// Throws std::bad_alloc, with no game set up, when memory runs out.
void startgame(int width, int height, int num);

// Drops a disc of player (only its lowest bit counts) into column. Returns false, changing nothing,
// when the column is outside the board or full; otherwise stores the landing row through row (when
// not null) and returns true.
bool playcolumn(int player, int column, int *row);

// Chooses a column for player by searching level plies ahead (1 <= level <= 20), plays it, and
// stores its column and row through the pointers that are not null. Returns false, storing nothing,
// when no column can take a disc. Throws std::bad_alloc, leaving no game set up, when memory runs out.
bool computermove(int player, int level, int *column, int *row);

// The live board, cells[column][row]: 0 or 1 a player's disc, 2 empty; column 0 at the left, row 0
// at the bottom. Read only; valid until finishgame.
signed char **boardcells();

// Whether player (lowest bit) completed the first line of the game.
bool haswon(int player);

// Whether every cell of the board holds a disc.
bool boardfull();

// Frees the game. Needs: a game set up and no search running.
void finishgame();

#endif
