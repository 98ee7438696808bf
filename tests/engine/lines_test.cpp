// The table of winning lines: how many there are, how they are numbered, which cells they pass
// through, and the order in which the search tries the columns.
#include "engine_test_support.h"

#include <array>
#include <vector>

namespace {

struct CountCase {
  int w, h, n;
  int lines;
};

class CountLines : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountLines, MatchesTheNumberOfWindows) {
  const CountCase &c = GetParam();
  EXPECT_EQ(ti::countlines(c.w, c.h, c.n), c.lines);
}

INSTANTIATE_TEST_SUITE_P(Boards, CountLines,
                         ::testing::Values(CountCase{7, 6, 4, 69}, CountCase{7, 5, 4, 50},
                                           CountCase{10, 10, 4, 238}, CountCase{3, 5, 4, 6},
                                           CountCase{5, 3, 4, 6}, CountCase{3, 3, 4, 0},
                                           CountCase{1, 1, 1, 4}, CountCase{4, 4, 4, 10},
                                           CountCase{7, 7, 4, 88}));

// The lines of a board as lists of cells, numbered by the engine's four passes, worked out here
// from the definition of each direction.
std::vector<std::vector<std::pair<int, int>>> referencelines(int w, int h, int n) {
  std::vector<std::vector<std::pair<int, int>>> lines;
  auto add = [&](int x, int y, int dx, int dy) {
    std::vector<std::pair<int, int>> cells;
    for (int k = 0; k < n; ++k) cells.emplace_back(x + k * dx, y + k * dy);
    lines.push_back(cells);
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x + n <= w; ++x) add(x, y, 1, 0);
  for (int x = 0; x < w; ++x)
    for (int y = 0; y + n <= h; ++y) add(x, y, 0, 1);
  for (int y = 0; y + n <= h; ++y)
    for (int x = 0; x + n <= w; ++x) add(x, y, 1, 1);
  for (int y = 0; y + n <= h; ++y)
    for (int x = w - 1; x - n + 1 >= 0; --x) add(x, y, -1, 1);
  return lines;
}

class LineNumbering : public EngineTest, public ::testing::WithParamInterface<Board> {};

// Every cell's list holds exactly the lines through it, ascending, ended by -1 within its room of
// 4 * num + 1 ints; the line count is the number of lines numbered.
TEST_P(LineNumbering, EveryCellListsTheLinesThroughIt) {
  const Board &b = GetParam();
  startgame(b.w, b.h, b.n);
  auto lines = referencelines(b.w, b.h, b.n);
  ASSERT_EQ(ti::linecount, static_cast<int>(lines.size()));
  ASSERT_EQ(ti::wintarget, 1 << b.n);
  for (int x = 0; x < b.w; ++x) {
    for (int y = 0; y < b.h; ++y) {
      std::vector<int> expected;
      for (int index = 0; index < static_cast<int>(lines.size()); ++index)
        for (const auto &cell : lines[static_cast<std::size_t>(index)])
          if (cell == std::make_pair(x, y)) expected.push_back(index);
      ASSERT_LE(expected.size(), static_cast<std::size_t>(4 * b.n));
      std::vector<int> listed;
      const int *list = ti::linesthrough[x][y];
      for (int k = 0; k <= 4 * b.n && list[k] >= 0; ++k) listed.push_back(list[k]);
      EXPECT_EQ(listed, expected) << "cell (" << x << ", " << y << ")";
      EXPECT_EQ(list[expected.size()], -1) << "cell (" << x << ", " << y << ")";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Boards, LineNumbering,
                         ::testing::Values(Board{7, 6, 4}, Board{7, 7, 4}, Board{3, 5, 4},
                                           Board{5, 3, 4}, Board{3, 3, 4}, Board{1, 1, 1},
                                           Board{9, 4, 3}, Board{4, 9, 2}, Board{10, 10, 5}));

TEST_F(EngineTest, StandardBoardNumbersItsLinesByDirection) {
  startgame(7, 6, 4);
  EXPECT_EQ(ti::linecount, 69);
  const int *list = ti::linesthrough[3][0];
  std::vector<int> listed(list, list + 8);
  // Horizontal 0 to 23, vertical 24 to 44, rising right 45 to 56, rising left 57 to 68.
  EXPECT_EQ(listed, (std::vector<int>{0, 1, 2, 3, 33, 48, 60, -1}));
  int most = 0;
  for (int x = 0; x < 7; ++x) {
    for (int y = 0; y < 6; ++y) {
      int count = 0;
      while (ti::linesthrough[x][y][count] >= 0) ++count;
      most = std::max(most, count);
    }
  }
  EXPECT_EQ(most, 13);
}

// The centre of 7 x 7 lies on 16 lines, the most any cell can: its list uses every int of its room.
TEST_F(EngineTest, CentreOfSevenBySevenFillsItsListToTheLastInt) {
  startgame(7, 7, 4);
  const int *list = ti::linesthrough[3][3];
  int count = 0;
  while (list[count] >= 0) ++count;
  EXPECT_EQ(count, 16);
  EXPECT_EQ(list[16], -1);
  for (int k = 1; k < 16; ++k) EXPECT_LT(list[k - 1], list[k]);
}

struct OrderCase {
  int w;
  std::vector<int> order;
};

class ColumnOrder : public EngineTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(ColumnOrder, RunsFromTheCentreOutwards) {
  const OrderCase &c = GetParam();
  startgame(c.w, 3, 4);
  std::vector<int> order(ti::columnorder, ti::columnorder + c.w);
  EXPECT_EQ(order, c.order);
}

INSTANTIATE_TEST_SUITE_P(Widths, ColumnOrder,
                         ::testing::Values(OrderCase{7, {3, 4, 2, 5, 1, 6, 0}},
                                           OrderCase{6, {2, 3, 1, 4, 0, 5}}, OrderCase{1, {0}},
                                           OrderCase{2, {0, 1}}));

}  // namespace
