// The computer's move: the opening rule, the values the search gives each candidate, the random
// tie-break and its odds, and agreement with a plain search without pruning.
#include "engine_test_support.h"

#include <cstdint>
#include <ctime>
#include <random>
#include <vector>

namespace {

constexpr std::uint32_t multiplier = 22695477u;

// The state that the generator leaves after `draws` more draws when it is now at `state`, undone:
// the state it must be set to so that those draws end at `state`.
std::uint32_t statebefore(std::uint32_t state, int draws) {
  std::uint32_t inverse = multiplier;  // Newton's iteration for the inverse modulo 2^32
  for (int k = 0; k < 5; ++k) inverse *= 2u - multiplier * inverse;
  for (int k = 0; k < draws; ++k) state = inverse * (state - 1u);
  return state;
}

TEST(Generator, DrawsFifteenBitsOfTheNewState) {
  ti::setrandomstate(1);
  std::vector<int> values;
  for (int k = 0; k < 5; ++k) values.push_back(ti::nextrandom());
  EXPECT_EQ(values, (std::vector<int>{346, 130, 10982, 1090, 11656}));
  ti::setrandomstate(0xffffffffu);
  EXPECT_EQ(ti::nextrandom(), 0x7fff & static_cast<int>((0xffffffffu * multiplier + 1u) >> 16));
  EXPECT_EQ(ti::randomstate(), 0xffffffffu * multiplier + 1u);
  EXPECT_EQ(statebefore(ti::randomstate(), 1), 0xffffffffu);
}

TEST_F(EngineTest, GeneratorIsSeededFromTheClockOnlyOnce) {
  ti::seeded = false;
  auto before = static_cast<std::uint32_t>(std::time(nullptr));
  startgame(3, 3, 3);
  auto after = static_cast<std::uint32_t>(std::time(nullptr));
  EXPECT_TRUE(ti::seeded);
  EXPECT_GE(ti::randomstate(), before);
  EXPECT_LE(ti::randomstate(), after);
  finishgame();
  ti::setrandomstate(12345);
  startgame(3, 3, 3);
  EXPECT_EQ(ti::randomstate(), 12345u);
  EXPECT_TRUE(ti::seeded);
}

struct RootCase {
  const char *name;
  Board board;
  std::vector<Move> moves;
  int player;
  int level;
  std::vector<Candidate> values;  // in the order tried
};

class RootValues : public EngineTest, public ::testing::WithParamInterface<RootCase> {};

TEST_P(RootValues, MatchTheTableAndTheMoveIsAmongTheBest) {
  const RootCase &c = GetParam();
  setup(c.board.w, c.board.h, c.board.n, c.moves);
  EXPECT_EQ(rootvalues(c.player & 1, c.level), c.values);

  // A winning candidate ends the list and is played; otherwise one of the best values is.
  int best = minusinfinity;
  for (const Candidate &candidate : c.values) best = std::max(best, candidate.value);
  if (c.values.back().value == wins) best = wins;
  ti::setrandomstate(99);
  int column = -1;
  int row = -1;
  ASSERT_TRUE(computermove(c.player, c.level, &column, &row));
  bool among = false;
  for (const Candidate &candidate : c.values)
    among = among || (candidate.column == column && candidate.value == best);
  EXPECT_TRUE(among) << "played column " << column;
  EXPECT_EQ(boardcells()[column][row], c.player & 1);
  EXPECT_EQ(ti::depth, 0);
}

const Board seven5{7, 5, 4};
constexpr int win2 = 2147483647 - 2;  // a win found two plies down

INSTANTIATE_TEST_SUITE_P(
    Positions, RootValues,
    ::testing::Values(
        RootCase{"EmptySevenByFiveLevel1",
                 seven5,
                 {},
                 1,
                 1,
                 {{3, 14}, {4, 10}, {2, 10}, {5, 8}, {1, 8}, {6, 6}, {0, 6}}},
        // Columns 6 and 0 are cut: their exact value is 8.
        RootCase{"EmptySevenByFiveLevel5",
                 seven5,
                 {},
                 1,
                 5,
                 {{3, 8}, {4, 12}, {2, 12}, {5, 12}, {1, 12}, {6, 10}, {0, 10}}},
        // Columns 5 and 1 are cut: their exact value is 8.
        RootCase{"EmptySevenByFiveLevel7",
                 seven5,
                 {},
                 1,
                 7,
                 {{3, 12}, {4, 12}, {2, 12}, {5, 10}, {1, 10}, {6, 8}, {0, 8}}},
        // The other player has already won: every reply counts as that win.
        RootCase{
            "OtherPlayerHasWon",
            seven5,
            {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2}},
            1,
            5,
            {{3, -win2}, {4, -win2}, {2, -win2}, {5, -win2}, {1, -win2}, {6, -win2}, {0, -win2}}},
        RootCase{"MoverHasWon",
                 seven5,
                 {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2}},
                 0,
                 5,
                 {{3, wins}}},
        RootCase{"FirstWinningColumnEndsTheLoop",
                 seven5,
                 {{0, 1}, {0, 2}, {0, 3}, {1, 1}, {1, 2}},
                 2,
                 3,
                 {{3, 2147483647 - 3}, {4, wins}}},
        RootCase{"FullColumnIsSkipped", Board{3, 2, 3}, {{0, 1}, {1, 1}}, 0, 1, {{2, 2}, {0, 2}}}),
    ByName());

// 2 x 2 has no lines, so both totals stay 0: both columns are worth 0 up to level 4, and from level
// 5 on minus infinity, since the other player fills the board with the fourth disc, which counts
// above any win.
TEST_F(EngineTest, TwoByTwoValuesChangeAtLevelFive) {
  for (int level = 1; level <= 8; ++level) {
    startgame(2, 2, 4);
    int expected = level <= 4 ? 0 : minusinfinity;
    EXPECT_EQ(rootvalues(0, level), (std::vector<Candidate>{{0, expected}, {1, expected}}))
        << "level " << level;
    EXPECT_TRUE(computermove(0, level, nullptr, nullptr)) << "level " << level;
    finishgame();
  }
}

TEST_F(EngineTest, ClearWinnerAtLevelOneNeedsNoDraw) {
  startgame(7, 5, 4);
  ti::setrandomstate(4242);
  int column = -1;
  int row = -1;
  ASSERT_TRUE(computermove(1, 1, &column, &row));
  EXPECT_EQ(column, 3);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(ti::randomstate(), 4242u);
}

struct OpeningCase {
  const char *name;
  Board board;
  std::vector<Move> moves;
  int player;
  int level;
  bool rule;  // the centre column is played without a search
  int row;
};

class OpeningRule : public EngineTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(OpeningRule, PlaysTheCentreWithoutSearchOnlyWhereItApplies) {
  const OpeningCase &c = GetParam();
  setup(c.board.w, c.board.h, c.board.n, c.moves);
  ti::setrandomstate(777);
  unsigned long long leaves = ti::leafcount;
  int column = -1;
  int row = -1;
  ASSERT_TRUE(computermove(c.player, c.level, &column, &row));
  if (c.rule) {
    EXPECT_EQ(column, 3);
    EXPECT_EQ(row, c.row);
    EXPECT_EQ(boardcells()[3][c.row], c.player & 1);
    EXPECT_EQ(ti::leafcount, leaves);
    EXPECT_EQ(ti::randomstate(), 777u);
    EXPECT_EQ(ti::positionsmade, 1);
  } else {
    EXPECT_GT(ti::leafcount, leaves);
  }
  EXPECT_EQ(ti::current->pieces, static_cast<int>(c.moves.size()) + 1);
}

const Board seven6{7, 6, 4};

INSTANTIATE_TEST_SUITE_P(
    Boards, OpeningRule,
    ::testing::Values(OpeningCase{"EmptyLevel1", seven6, {}, 0, 1, true, 0},
                      OpeningCase{"EmptyLevel20", seven6, {}, 1, 20, true, 0},
                      OpeningCase{"OwnDiscInTheCentre", seven6, {{0, 3}}, 0, 5, true, 1},
                      OpeningCase{"OtherDiscInTheCentre", seven6, {{0, 3}}, 1, 5, true, 1},
                      OpeningCase{"DiscBesideTheCentre", seven6, {{0, 2}}, 1, 3, false, 0},
                      OpeningCase{"TwoDiscs", seven6, {{0, 3}, {1, 3}}, 0, 3, false, 0},
                      OpeningCase{"TwoDiscsAside", seven6, {{0, 0}, {1, 6}}, 0, 3, false, 0},
                      OpeningCase{"SevenByFive", seven5, {}, 0, 3, false, 0},
                      OpeningCase{"EightBySix", Board{8, 6, 4}, {}, 0, 3, false, 0},
                      OpeningCase{"SevenBySevenRows", Board{7, 7, 4}, {}, 0, 3, false, 0},
                      OpeningCase{"FiveInARow", Board{7, 6, 5}, {}, 0, 3, false, 0}),
    ByName());

TEST_F(EngineTest, TwoOpeningMovesInARowStackInTheCentre) {
  startgame(7, 6, 4);
  int column = -1;
  int row = -1;
  ASSERT_TRUE(computermove(0, 5, &column, &row));
  EXPECT_EQ(column, 3);
  EXPECT_EQ(row, 0);
  ASSERT_TRUE(computermove(1, 5, &column, &row));
  EXPECT_EQ(column, 3);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(boardcells()[3][0], 0);
  EXPECT_EQ(boardcells()[3][1], 1);
}

class FullBoard : public EngineTest, public ::testing::WithParamInterface<Board> {};

TEST_P(FullBoard, GivesNoMoveAndWritesNothing) {
  const Board &b = GetParam();
  startgame(b.w, b.h, b.n);
  for (int k = 0; k < b.w * b.h; ++k) ASSERT_TRUE(playcolumn(k, k % b.w, nullptr));
  ti::setrandomstate(31);
  int column = 55;
  int row = 66;
  EXPECT_FALSE(computermove(0, 5, &column, &row));
  EXPECT_EQ(column, 55);
  EXPECT_EQ(row, 66);
  EXPECT_EQ(ti::randomstate(), 31u);
  EXPECT_FALSE(ti::moveinprogress);
  EXPECT_EQ(ti::depth, 0);
  EXPECT_FALSE(computermove(1, 1, nullptr, nullptr));
}

INSTANTIATE_TEST_SUITE_P(Boards, FullBoard,
                         ::testing::Values(Board{2, 2, 4}, Board{1, 1, 1}, Board{7, 6, 4}));

// A board with no lines ties every candidate at level 1, so width k draws k - 1 times and the last
// column in the order is kept only if the last draw lets the newcomer of a k-way tie in. Setting the
// generator so that this draw meets each of the 32768 values once counts the newcomer's share:
// 54.2 %, 39.0 %, 30.5 %, 24.4 %, 20.3 % and 17.4 % for k = 2 to 7.
TEST_F(EngineTest, NewcomerOfATieWinsItsShareOfAllGeneratorValues) {
  const int expected[] = {0, 0, 17768, 12770, 10000, 8000, 6668, 5716};
  for (int k = 2; k <= 7; ++k) {
    int kept = 0;
    for (std::uint32_t value = 0; value < 32768u; ++value) {
      startgame(k, 1, k + 1);
      ASSERT_EQ(ti::linecount, 0);
      int last = ti::columnorder[k - 1];
      ti::setrandomstate(statebefore(value << 16, k - 1));
      int column = -1;
      ASSERT_TRUE(computermove(0, 1, &column, nullptr));
      ASSERT_EQ(ti::randomstate(), value << 16);
      kept += column == last;
      finishgame();
    }
    EXPECT_EQ(kept, expected[k]) << "k = " << k;
  }
}

// On the empty 7 x 5 board at level 5, four columns tie and three draws decide among them.
TEST_F(EngineTest, LevelFiveChoiceOddsOnTheDefaultBoard) {
  std::mt19937 seeds(2024);
  const int runs = 3000;
  int chosen[7] = {};
  for (int run = 0; run < runs; ++run) {
    startgame(7, 5, 4);
    ti::setrandomstate(static_cast<std::uint32_t>(seeds()));
    int column = -1;
    ASSERT_TRUE(computermove(1, 5, &column, nullptr));
    ++chosen[column];
    finishgame();
  }
  EXPECT_EQ(chosen[0] + chosen[3] + chosen[6], 0);
  const double odds[7] = {0, 0.305, 0.230, 0, 0.194, 0.271, 0};
  for (int column : {4, 2, 5, 1})
    EXPECT_NEAR(chosen[column] / static_cast<double>(runs), odds[column], 0.025)
        << "column " << column;
}

// A plain negamax with no pruning over a board of its own, scoring lines from scratch: the value
// of the position for p, who has just moved, at stack depth d.
class PlainSearch {
 public:
  PlainSearch(int w, int h, int n) : w_(w), h_(h), board_(static_cast<std::size_t>(w * h), 2) {
    const int steps[4][2] = {{1, 0}, {0, 1}, {1, 1}, {-1, 1}};
    for (int x = 0; x < w; ++x)
      for (int y = 0; y < h; ++y)
        for (const auto &step : steps) {
          int ex = x + (n - 1) * step[0];
          int ey = y + (n - 1) * step[1];
          if (ex < 0 || ex >= w || ey >= h) continue;
          std::vector<int> cells;
          for (int k = 0; k < n; ++k)
            cells.push_back(static_cast<int>(index(x + k * step[0], y + k * step[1])));
          lines_.push_back(cells);
        }
  }

  void copyboard() {
    for (int x = 0; x < w_; ++x)
      for (int y = 0; y < h_; ++y) board_[index(x, y)] = ti::current->cells[x][y];
  }

  // Drops a disc; returns false when the column is full.
  bool drop(int player, int x) {
    for (int y = 0; y < h_; ++y)
      if (board_[index(x, y)] == 2) {
        board_[index(x, y)] = static_cast<signed char>(player);
        return true;
      }
    return false;
  }

  void lift(int x) {
    for (int y = h_ - 1; y >= 0; --y)
      if (board_[index(x, y)] != 2) {
        board_[index(x, y)] = 2;
        return;
      }
  }

  bool completed(int player) const {
    for (const auto &line : lines_) {
      bool all = true;
      for (int cell : line) all = all && board_[static_cast<std::size_t>(cell)] == player;
      if (all) return true;
    }
    return false;
  }

  int value(int p, int level, int d) {
    if (level == d) return totalof(p) - totalof(p ^ 1);
    int o = p ^ 1;
    int best = minusinfinity;
    for (int x = 0; x < w_; ++x) {
      if (!drop(o, x)) continue;
      int g = completed(o) ? 2147483647 - (d + 1) : value(o, level, d + 1);
      best = std::max(best, g);
      lift(x);
    }
    return -best;
  }

 private:
  std::size_t index(int x, int y) const { return static_cast<std::size_t>(x * h_ + y); }

  int totalof(int p) const {
    int total = 0;
    for (const auto &line : lines_) {
      int mine = 0;
      bool theirs = false;
      for (int cell : line) {
        mine += board_[static_cast<std::size_t>(cell)] == p;
        theirs = theirs || board_[static_cast<std::size_t>(cell)] == (p ^ 1);
      }
      total += theirs ? 0 : 1 << mine;
    }
    return total;
  }

  int w_, h_;
  std::vector<signed char> board_;
  std::vector<std::vector<int>> lines_;
};

// On random positions without a winner, every root candidate gets its exact value unless the search
// of it was cut; a cut one comes back below the best so far and not below its exact value. The move
// played is one of the candidates of highest exact value.
TEST_F(EngineTest, PrunedValuesAgreeWithAPlainSearch) {
  std::mt19937 random(11);
  int positions = 0;
  int cuts = 0;
  while (positions < 60) {
    int w = 2 + static_cast<int>(random() % 5);
    int h = 2 + static_cast<int>(random() % 4);
    int n = 2 + static_cast<int>(random() % 3);
    int level = 1 + static_cast<int>(random() % (w <= 4 ? 6 : 4));
    int discs = static_cast<int>(random() % static_cast<unsigned>(w * h));
    int p = static_cast<int>(random() % 2);
    startgame(w, h, n);
    for (int k = 0; k < discs; ++k)
      playcolumn(k, static_cast<int>(random() % static_cast<unsigned>(w)), nullptr);
    if (ti::current->winner != 2 || boardfull()) {
      finishgame();
      continue;
    }
    ++positions;
    PlainSearch plain(w, h, n);
    plain.copyboard();
    SCOPED_TRACE(testing::Message() << w << "x" << h << " n " << n << " level " << level
                                    << " discs " << ti::current->pieces << " player " << p);

    std::vector<int> exact(static_cast<std::size_t>(w), minusinfinity);
    int winning = -1;
    int best = minusinfinity;
    for (const Candidate &candidate : rootvalues(p, level)) {
      int c = candidate.column;
      ASSERT_TRUE(plain.drop(p, c));
      bool completes = plain.completed(p);
      int value = completes ? wins : plain.value(p, level, 1);
      plain.lift(c);
      ASSERT_EQ(candidate.value == wins, completes) << "column " << c;
      if (completes) {
        winning = c;
        break;
      }
      if (value >= best) {
        EXPECT_EQ(candidate.value, value) << "column " << c;
      } else {
        ++cuts;
        EXPECT_LT(candidate.value, best) << "column " << c;
        EXPECT_GE(candidate.value, value) << "column " << c;
      }
      exact[static_cast<std::size_t>(c)] = value;
      best = std::max(best, value);
    }

    ti::setrandomstate(static_cast<std::uint32_t>(random()));
    int column = -1;
    ASSERT_TRUE(computermove(p, level, &column, nullptr));
    if (winning >= 0)
      EXPECT_EQ(column, winning);
    else
      EXPECT_EQ(exact[static_cast<std::size_t>(column)], best) << "played column " << column;
    finishgame();
  }
  // The positions must exercise the cut, or the second branch above checks nothing.
  EXPECT_GT(cuts, 0);
}

}  // namespace
