// Running out of memory while the stack of positions grows: at every depth up to the deepest, when
// some depths already have their storage from an earlier search, in a second game after a first
// one, and inside deep searches. Each allocation of the step is made to fail in turn; every time
// std::bad_alloc comes out, nothing is left allocated or half set up, and the next game plays to
// its end. In the sanitizer tree LeakSanitizer checks the same from outside the engine's counts.
#include "NoGame.h"
#include "tamlo.h"
#include "tamlo_internal.h"

#include <gtest/gtest.h>

#include <new>
#include <ostream>
#include <vector>

namespace ti = tamlo_internal;

namespace {

// How the game is brought to the step that is made to fail.
struct Scenario {
  const char *name;
  int w, h, n;
  std::vector<int> columns;  // discs dropped in turn, player 0 first
  std::vector<int> warmups;  // levels of computer moves made first, alternating players
  bool secondgame;           // the same set-up in a game started after the first was finished
  int pushes;                // > 0: the step pushes from the live position this deep by hand
  int level;                 // else: the step is a computer move for player 0 at this level
};

void PrintTo(const Scenario &s, std::ostream *os) { *os << s.name; }

void setup(const Scenario &s) {
  for (int round = 0; round < (s.secondgame ? 2 : 1); ++round) {
    if (ti::gameinprogress) finishgame();
    startgame(s.w, s.h, s.n);
    ti::setrandomstate(7);
    int player = 0;
    for (int column : s.columns) {
      ASSERT_TRUE(playcolumn(player, column, nullptr));
      player ^= 1;
    }
    for (int level : s.warmups) {
      ASSERT_TRUE(computermove(player, level, nullptr, nullptr));
      player ^= 1;
    }
  }
}

// The step itself: the allocations it makes are the ones counted and made to fail.
void step(const Scenario &s) {
  if (s.pushes > 0) {
    for (int k = 0; k < s.pushes; ++k) ti::pushposition();
    for (int k = 0; k < s.pushes; ++k) ti::popposition();
  } else {
    int column = -5;
    int row = -6;
    bool moved = computermove(0, s.level, &column, &row);
    // Reached only when the step did not fail.
    EXPECT_TRUE(moved);
  }
}

// A whole game on a fresh board, computer against computer, to a win or a full board.
void playtotheend() {
  startgame(6, 5, 4);
  EXPECT_TRUE(ti::gameinprogress);
  int player = 0;
  int moves = 0;
  while (!haswon(0) && !haswon(1) && !boardfull()) {
    int column = -1;
    int row = -1;
    ASSERT_TRUE(computermove(player, 3, &column, &row));
    ASSERT_EQ(boardcells()[column][row], player);
    player ^= 1;
    ++moves;
  }
  EXPECT_EQ(ti::current->pieces, moves);
  EXPECT_GE(moves, 7);  // nobody completes four in a line with fewer discs on the board
  finishgame();
  EXPECT_EQ(ti::blocksheld, 0);
}

class StackFailure : public ::testing::TestWithParam<Scenario> {
 protected:
  void TearDown() override {
    ti::failallocationafter(-1);
    if (ti::gameinprogress) finishgame();
  }
};

TEST_P(StackFailure, EachAllocationOfTheStepFailsCleanly) {
  const Scenario &s = GetParam();
  setup(s);
  int depthsbefore = ti::positionsmade;
  long long before = ti::allocationsmade;
  step(s);
  long long made = ti::allocationsmade - before;
  // The step must reach depths that have no storage yet, or there would be nothing to fail.
  ASSERT_GT(ti::positionsmade, depthsbefore);
  ASSERT_GT(made, 0);
  finishgame();
  ASSERT_EQ(ti::blocksheld, 0);

  for (long long fail = 0; fail < made; ++fail) {
    SCOPED_TRACE(testing::Message() << "allocation " << fail << " of " << made);
    setup(s);
    ASSERT_EQ(ti::positionsmade, depthsbefore);
    long long start = ti::allocationsmade;
    ti::failallocationafter(static_cast<int>(fail));
    EXPECT_THROW(step(s), std::bad_alloc);
    // Exactly the allocations before the failing one went through.
    EXPECT_EQ(ti::allocationsmade - start, fail);
    expectnogame();
    ti::failallocationafter(-1);
    playtotheend();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, StackFailure,
    ::testing::Values(
        // Every depth of the stack, from the first copy to the deepest, on a board with a winner.
        Scenario{"EveryDepthFromAnEmptyStack", 7, 6, 4, {0, 6, 0, 6, 0, 6, 0}, {}, false, 20, 0},
        // Depths 1 to 3 exist from a search; only the new ones allocate, and all are freed.
        Scenario{"DeeperThanAnEarlierSearch", 7, 5, 4, {3, 2}, {3}, false, 20, 0},
        Scenario{"DeeperSearchAfterAShallowOne", 5, 4, 3, {2}, {2}, false, 0, 7},
        // A finished game's stack is gone: the next game allocates its depths afresh.
        Scenario{"SearchInASecondGame", 7, 5, 4, {3, 2}, {4}, true, 0, 5},
        // A deep search on a narrow board, and a large board whose copies are big.
        Scenario{"DeepSearchOnANarrowBoard", 3, 4, 3, {1}, {}, false, 0, 11},
        Scenario{"LargeBoard", 12, 10, 6, {5, 6, 5}, {}, false, 0, 3}),
    [](const testing::TestParamInfo<Scenario> &step) { return step.param.name; });

}  // namespace
