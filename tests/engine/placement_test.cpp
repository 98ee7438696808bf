// Dropping discs: landing rows, line scores and totals, the first completed line, and the stack of
// positions the search copies and abandons.
#include "engine_test_support.h"

#include <cstring>
#include <random>
#include <vector>

namespace {

// Adds every line's score afresh, to check against the total the engine keeps up to date. The sum
// runs in a long long, so a wrong score shows up as a mismatch, not as an int overflow on the way.
int sumofscores(int p) {
  long long sum = 0;
  for (int line = 0; line < ti::linecount; ++line) sum += ti::current->linescore[p][line];
  return static_cast<int>(sum);
}

// Reads up to the -1 that ends each cell's list. The table belongs to the game in progress, so
// startgame must have run first.
std::vector<int> linesof(int x, int y) {
  std::vector<int> lines;
  for (const int *list = ti::linesthrough[x][y]; *list >= 0; ++list) lines.push_back(*list);
  return lines;
}

bool contains(const std::vector<int> &lines, int line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// All 69 lines start at a score of 1, so both totals start at 69. The cell (3, 0) lies on 7 lines:
// player 0's scores there double, giving 69 + 7 = 76, and player 1's drop to 0, giving 69 - 7 =
// 62.
TEST_F(EngineTest, FirstTwoDiscsScoreTheLinesThroughTheirCells) {
  startgame(7, 6, 4);
  // No row is ever negative, so a -5 left in place would show that playcolumn did not write the
  // landing row.
  int row = -5;
  ASSERT_TRUE(playcolumn(0, 3, &row));
  EXPECT_EQ(row, 0);
  EXPECT_EQ(ti::current->pieces, 1);
  EXPECT_EQ(ti::current->total[0], 76);
  EXPECT_EQ(ti::current->total[1], 62);
  std::vector<int> first = linesof(3, 0);
  ASSERT_EQ(first.size(), 7u);
  for (int line = 0; line < ti::linecount; ++line) {
    bool through = contains(first, line);
    EXPECT_EQ(ti::current->linescore[0][line], through ? 2 : 1) << "line " << line;
    EXPECT_EQ(ti::current->linescore[1][line], through ? 0 : 1) << "line " << line;
  }

  // The cell (3, 1) lies on 10 lines, one of them shared with the first disc. Player 1 gains 1 on
  // the other nine, 62 + 9 = 71, and the shared line stays at 0 when doubled. Player 0 loses those
  // nine and the 2 on the shared line, 76 - 11 = 65.
  ASSERT_TRUE(playcolumn(1, 3, &row));
  EXPECT_EQ(row, 1);
  EXPECT_EQ(ti::current->pieces, 2);
  EXPECT_EQ(ti::current->total[1], 71);
  EXPECT_EQ(ti::current->total[0], 65);
  std::vector<int> second = linesof(3, 1);
  ASSERT_EQ(second.size(), 10u);
  for (int line : second) {
    bool shared = contains(first, line);
    EXPECT_EQ(ti::current->linescore[1][line], shared ? 0 : 2) << "line " << line;
    EXPECT_EQ(ti::current->linescore[0][line], 0) << "line " << line;
  }
  // 2 stands for nobody, both as the winner here and as an empty cell on the board.
  EXPECT_EQ(ti::current->winner, 2);
}

// Over long random games on assorted boards, each total stays the sum of its player's scores, and
// every score is 0 on a line holding both players' discs and 2 to the count of discs otherwise.
TEST_F(EngineTest, TotalsStayTheSumsOfTheLineScores) {
  // The fixed seed and the plain remainders below give the same games on every run and platform;
  // the sequence of mt19937 is set by the standard.
  std::mt19937 random(7);
  const Board boards[] = {{7, 6, 4}, {5, 5, 3}, {9, 4, 5}, {3, 3, 4}, {6, 7, 2}};
  for (const Board &b : boards) {
    startgame(b.w, b.h, b.n);
    // Three times as many drops as cells, so columns fill up and later drops are refused. The
    // result of playcolumn is ignored on purpose: the totals must hold after a refused drop, and
    // after a win, too.
    for (int move = 0; move < 3 * b.w * b.h; ++move) {
      int column = static_cast<int>(random() % static_cast<unsigned>(b.w));
      playcolumn(static_cast<int>(random() % 2), column, nullptr);
      ASSERT_EQ(ti::current->total[0], sumofscores(0));
      ASSERT_EQ(ti::current->total[1], sumofscores(1));
    }
    // Works out the scores again from the cells alone, without relying on the order of the drops.
    for (int line = 0; line < ti::linecount; ++line) {
      int discs[2] = {0, 0};
      for (int x = 0; x < b.w; ++x)
        for (int y = 0; y < b.h; ++y)
          if (contains(linesof(x, y), line)) {
            // A cell holds 0, 1 or 2: a number, not a character.
            int cell = ti::current->cells[x][y];  // NOLINT(bugprone-signed-char-misuse)
            if (cell != 2) ++discs[cell];
          }
      for (int p = 0; p < 2; ++p) {
        // p ^ 1 is the other player. Three discs of p and none of the other give 1 << 3 = 8, an
        // empty line gives 1 to both, and a single disc of the other player gives 0.
        int expected = discs[p ^ 1] > 0 ? 0 : 1 << discs[p];
        EXPECT_EQ(ti::current->linescore[p][line], expected) << "line " << line;
      }
    }
    // startgame refuses to run while a game is in progress, so each board's game must end before
    // the next begins.
    finishgame();
  }
}

// The moves are dropped in the order given, and need not alternate between players. The winner is
// 0, 1, or 2 for nobody.
struct WinCase {
  const char *name;
  int w, h, n;
  std::vector<Move> moves;
  int winner;
};

class Winner : public EngineTest, public ::testing::WithParamInterface<WinCase> {};

TEST_P(Winner, IsThePlayerWhoCompletedTheFirstLine) {
  const WinCase &c = GetParam();
  setup(c.w, c.h, c.n, c.moves);
  EXPECT_EQ(ti::current->winner, c.winner);
  // Only the lowest bit of haswon's argument counts, so 2 asks about player 0 and 3 about player
  // 1. With nobody winning, all four answers are false.
  EXPECT_EQ(haswon(0), c.winner == 0);
  EXPECT_EQ(haswon(1), c.winner == 1);
  EXPECT_EQ(haswon(2), c.winner == 0);
  EXPECT_EQ(haswon(3), c.winner == 1);
}

const std::vector<Move> bottomrow = {{0, 0}, {0, 1}, {0, 2}, {0, 3}};

// Diagonal cases first stack the other player's discs as supports: in FourRisingRight columns 1, 2
// and 3 get one, two and three of them, so player 1's discs land at (1, 1), (2, 2) and (3, 3)
// above the one at (0, 0). The two cases that keep the winner go on dropping discs after the win,
// which playcolumn allows.
INSTANTIATE_TEST_SUITE_P(
    Games, Winner,
    ::testing::Values(
        WinCase{"ThreeInARowIsNotAWin", 7, 6, 4, {{0, 0}, {0, 1}, {0, 2}}, 2},
        WinCase{"FourAcross", 7, 6, 4, bottomrow, 0},
        WinCase{"FourUp", 7, 6, 4, {{1, 5}, {1, 5}, {1, 5}, {1, 5}}, 1},
        WinCase{"FourRisingRight",
                7,
                6,
                4,
                {{1, 0}, {0, 1}, {0, 2}, {0, 2}, {0, 3}, {0, 3}, {0, 3}, {1, 1}, {1, 2}, {1, 3}},
                1},
        WinCase{"FourRisingLeft",
                7,
                6,
                4,
                {{0, 6}, {1, 5}, {1, 4}, {1, 4}, {1, 3}, {1, 3}, {1, 3}, {0, 5}, {0, 4}, {0, 3}},
                0},
        WinCase{"BrokenByTheOtherPlayer", 7, 6, 4, {{0, 0}, {0, 1}, {1, 2}, {0, 3}, {0, 4}}, 2},
        WinCase{"FifthDiscKeepsTheWinner", 7, 6, 4, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}, 0},
        WinCase{"LaterLineOfTheOtherPlayerKeepsTheWinner",
                7,
                6,
                4,
                {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2}, {1, 3}},
                0},
        WinCase{"FourLinesAtOnce",
                7,
                6,
                4,
                {{0, 0}, {0, 1}, {0, 2}, {0, 4}, {0, 5}, {0, 6}, {0, 3}},
                0},
        WinCase{"OneInARow", 1, 1, 1, {{3, 0}}, 1},
        WinCase{"NoLinesNoWinner",
                3,
                3,
                4,
                {{0, 0}, {0, 0}, {0, 0}, {0, 1}, {0, 1}, {0, 1}, {0, 2}, {0, 2}, {0, 2}},
                2}),
    ByName());

TEST_F(EngineTest, FourLinesAtOnceDoubleEveryScoreOnce) {
  setup(7, 6, 4, {{0, 0}, {0, 1}, {0, 2}, {0, 4}, {0, 5}, {0, 6}, {0, 3}});
  for (int line = 0; line < 4; ++line) EXPECT_EQ(ti::current->linescore[0][line], 16);
  EXPECT_EQ(ti::current->total[0], sumofscores(0));
}

struct PlayCase {
  const char *name;
  int column;
  int filled;  // discs dropped into column 0 first
  bool lands;
};

class PlayColumn : public EngineTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(PlayColumn, LandsOnTopOrChangesNothing) {
  const PlayCase &c = GetParam();
  startgame(4, 3, 3);
  // k serves as the player, so the discs in column 0 alternate 0, 1, 0 and never make a line of
  // three.
  for (int k = 0; k < c.filled; ++k) ASSERT_TRUE(playcolumn(k, 0, nullptr));
  // Only the plain numbers are read from this copy. The cells are reached through pointers, so
  // they are saved by value in the vector below.
  ti::position before = *ti::current;
  // Takes the 4 by 3 board as one run of 12 cells from cells[0], which relies on the columns lying
  // back to back in memory.
  std::vector<signed char> cells(ti::current->cells[0], ti::current->cells[0] + 12);
  int row = -7;
  EXPECT_EQ(playcolumn(1, c.column, &row), c.lands);
  if (c.lands) {
    EXPECT_EQ(row, c.filled);
    EXPECT_EQ(ti::current->cells[c.column][row], 1);
    EXPECT_EQ(ti::current->pieces, before.pieces + 1);
  } else {
    // A refused drop must leave the caller's row as it was.
    EXPECT_EQ(row, -7);
    EXPECT_EQ(ti::current->pieces, before.pieces);
    EXPECT_EQ(ti::current->total[0], before.total[0]);
    EXPECT_EQ(ti::current->total[1], before.total[1]);
    EXPECT_EQ(std::vector<signed char>(ti::current->cells[0], ti::current->cells[0] + 12), cells);
  }
}

// The board is 4 wide and 3 high: column 3 is the last valid one, 4 the first outside, and a
// column with three discs is full.
INSTANTIATE_TEST_SUITE_P(Columns, PlayColumn,
                         ::testing::Values(PlayCase{"LeftOfTheBoard", -1, 0, false},
                                           PlayCase{"RightOfTheBoard", 4, 0, false},
                                           PlayCase{"FarOutside", 1000000, 0, false},
                                           PlayCase{"EmptyColumn", 0, 0, true},
                                           PlayCase{"LastRow", 0, 2, true},
                                           PlayCase{"FullColumn", 0, 3, false},
                                           PlayCase{"OtherEdge", 3, 0, true}),
                         ByName());

// Players 2, 3 and -1 count as 0, 1 and 1. The negative one matters because -1 % 2 is -1 in C++,
// which would be no valid player.
TEST_F(EngineTest, OnlyTheLowestBitOfThePlayerCounts) {
  startgame(4, 3, 3);
  ASSERT_TRUE(playcolumn(2, 0, nullptr));
  ASSERT_TRUE(playcolumn(3, 1, nullptr));
  ASSERT_TRUE(playcolumn(-1, 2, nullptr));
  signed char **cells = boardcells();
  EXPECT_EQ(cells[0][0], 0);
  EXPECT_EQ(cells[1][0], 1);
  EXPECT_EQ(cells[2][0], 1);
}

// A line of four does not fit on 3 x 3, so nobody can win and the game runs until all nine cells
// are filled.
TEST_F(EngineTest, BoardFullOnlyAfterEveryCell) {
  startgame(3, 3, 4);
  EXPECT_FALSE(boardfull());
  EXPECT_FALSE(haswon(0));
  EXPECT_FALSE(haswon(1));
  for (int move = 0; move < 9; ++move) {
    EXPECT_FALSE(boardfull()) << "after " << move << " discs";
    ASSERT_TRUE(playcolumn(move, move % 3, nullptr));
  }
  EXPECT_TRUE(boardfull());
  EXPECT_FALSE(haswon(0));
  EXPECT_FALSE(haswon(1));
}

TEST_F(EngineTest, NewGameStartsFromAFreshBoard) {
  setup(4, 4, 3, {{0, 0}, {0, 0}, {0, 1}, {0, 2}});
  ASSERT_TRUE(haswon(0));
  finishgame();
  startgame(4, 4, 3);
  EXPECT_EQ(ti::current->pieces, 0);
  EXPECT_EQ(ti::current->winner, 2);
  // Each line of a fresh board scores 1, so the total equals the number of lines.
  EXPECT_EQ(ti::current->total[0], ti::linecount);
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 4; ++y) EXPECT_EQ(boardcells()[x][y], 2);
}

// A snapshot of everything the live position holds.
struct Snapshot {
  std::vector<signed char> cells;
  std::vector<int> scores[2];
  int total[2];
  short winner;
  int pieces;
  // Copies values, not pointers, so later drops cannot alter a snapshot. The sizes come from the
  // current game, which must therefore still be in progress.
  explicit Snapshot(const ti::position &p) : total{p.total[0], p.total[1]} {
    for (int x = 0; x < ti::width; ++x)
      cells.insert(cells.end(), p.cells[x], p.cells[x] + ti::height);
    for (int q = 0; q < 2; ++q) scores[q].assign(p.linescore[q], p.linescore[q] + ti::linecount);
    winner = p.winner;
    pieces = p.pieces;
  }
  // The count of pieces is not compared here; a test that needs it checks it separately.
  bool sameboard(const Snapshot &o) const {
    return cells == o.cells && scores[0] == o.scores[0] && scores[1] == o.scores[1] &&
           total[0] == o.total[0] && total[1] == o.total[1] && winner == o.winner;
  }
};

TEST_F(EngineTest, PushPlacePopRestoresTheLivePositionAndReusesStorage) {
  setup(7, 6, 4, {{0, 3}, {1, 3}, {0, 2}});
  Snapshot live(ti::positions[0]);
  ASSERT_EQ(ti::positionsmade, 1);

  // Each push copies the current position one level deeper and makes the copy current. The cells
  // must have memory of their own, or discs dropped during a search would appear on the live
  // board.
  ti::pushposition();
  EXPECT_EQ(ti::depth, 1);
  EXPECT_EQ(ti::current, &ti::positions[1]);
  EXPECT_EQ(ti::positionsmade, 2);
  EXPECT_TRUE(Snapshot(*ti::current).sameboard(live));
  EXPECT_NE(ti::current->cells[0], ti::positions[0].cells[0]);
  ti::pushposition();
  // These four discs go onto the copy at depth 2 only, and are dropped with it by the pops below.
  for (int column : {4, 4, 5, 2}) ASSERT_GE(ti::placedisc(1, column), 0);
  EXPECT_FALSE(Snapshot(*ti::current).sameboard(live));
  EXPECT_EQ(ti::positionsmade, 3);
  ti::popposition();
  ti::popposition();
  EXPECT_EQ(ti::depth, 0);
  EXPECT_EQ(ti::current, &ti::positions[0]);
  Snapshot after(ti::positions[0]);
  EXPECT_TRUE(after.sameboard(live));
  EXPECT_EQ(after.pieces, live.pieces);

  // Going back to depths already reached copies into the storage made the first time.
  signed char **storage = ti::positions[2].cells;
  long long allocations = ti::allocationsmade;
  ti::pushposition();
  ti::pushposition();
  EXPECT_EQ(ti::positionsmade, 3);
  EXPECT_EQ(ti::allocationsmade, allocations);
  EXPECT_EQ(ti::positions[2].cells, storage);
  // The storage at depth 2 still held the four discs of the earlier visit, so a match shows that
  // the push overwrote all of it.
  EXPECT_TRUE(Snapshot(*ti::current).sameboard(live));
  ti::popposition();
  ti::popposition();
  EXPECT_TRUE(Snapshot(ti::positions[0]).sameboard(live));
}

struct Edge {
  const char *name;
  Board board;
  int lines;
};

class LargestBoards : public EngineTest, public ::testing::WithParamInterface<Edge> {};

// Boards at the edge of what startgame takes: one column (or row) more and lines << num would reach
// 2^31 or pass it. One player filling the board completes every line, so a total reaches
// lines << num, within an int and below the value of a win. The scoring and the search's
// evaluation work on the totals on the way there without overflowing (the sanitizer tree stops at
// the first overflow).
TEST_P(LargestBoards, OnePlayersTotalReachesEveryLineCompleted) {
  const Edge &e = GetParam();
  const Board &b = e.board;
  startgame(b.w, b.h, b.n);
  ASSERT_EQ(ti::linecount, e.lines);
  const int lastx = b.w - 1;
  const int lasty = b.h - 1;
  for (int x = 0; x < b.w; ++x)
    for (int y = 0; y < b.h; ++y)
      if (x != lastx || y != lasty) {
        // Fills column by column and leaves only the top cell of the last column empty.
        ASSERT_TRUE(playcolumn(0, x, nullptr));
      }
  // Every line but those through the last cell is complete; those hold num - 1 discs.
  long long through = static_cast<long long>(linesof(lastx, lasty).size());
  // For RowOfTwentyNine the last cell is on 1 of 3 lines: the 2 complete ones give 2 << 29 =
  // 1073741824, and the one with 28 discs adds 1 << 28 = 268435456.
  long long complete = (e.lines - through) << b.n;
  EXPECT_EQ(ti::current->total[0], complete + (through << (b.n - 1)));
  EXPECT_EQ(ti::current->total[1], 0);
  EXPECT_EQ(ti::current->winner, complete > 0 ? 0 : 2);
  // Player 1's disc in the last cell takes those lines from player 0; at level 1 the search values
  // it at the difference of the totals.
  EXPECT_EQ(rootvalues(1, 1), (std::vector<Candidate>{{lastx, static_cast<int>(-complete)}}));

  // rootvalues popped every position it pushed, so the last cell is still free on the live board.
  ASSERT_TRUE(playcolumn(0, lastx, nullptr));
  EXPECT_EQ(ti::current->total[0], static_cast<long long>(e.lines) << b.n);
  EXPECT_EQ(ti::current->total[0], sumofscores(0));
  EXPECT_EQ(ti::current->total[1], 0);
  EXPECT_EQ(ti::current->winner, 0);
  EXPECT_TRUE(boardfull());
}

// A row of 150 has 150 - 24 + 1 = 127 lines, and 127 << 24 = 2130706432 stays below 2^31 =
// 2147483648. The square has 2 * 37 * 18 straight lines and 2 * 18 * 18 diagonals, 1980 in all.
INSTANTIATE_TEST_SUITE_P(Edges, LargestBoards,
                         ::testing::Values(Edge{"OneLineOfThirty", {30, 1, 30}, 1},
                                           Edge{"RowOfTwentyNine", {31, 1, 29}, 3},
                                           Edge{"RowOfTwentyFour", {150, 1, 24}, 127},
                                           Edge{"ColumnOfTwentyFour", {1, 150, 24}, 127},
                                           Edge{"SquareOfTwenty", {37, 37, 20}, 1980}),
                         ByName());

// A search at level 4 uses the live position and one more for each depth from 1 to 4, so five are
// made. Searches at level 4 or less then reuse them, and level 6 adds just two.
TEST_F(EngineTest, SearchesAllocateOnlyOnTheFirstVisitToADepth) {
  startgame(7, 5, 4);
  ASSERT_TRUE(computermove(0, 4, nullptr, nullptr));
  EXPECT_EQ(ti::positionsmade, 5);
  long long allocations = ti::allocationsmade;
  ASSERT_TRUE(computermove(1, 4, nullptr, nullptr));
  ASSERT_TRUE(computermove(0, 2, nullptr, nullptr));
  EXPECT_EQ(ti::allocationsmade, allocations);
  ASSERT_TRUE(computermove(1, 6, nullptr, nullptr));
  EXPECT_EQ(ti::positionsmade, 7);
  EXPECT_EQ(ti::depth, 0);
  EXPECT_FALSE(ti::moveinprogress);
}

}  // namespace
