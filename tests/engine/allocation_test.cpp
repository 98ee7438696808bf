// Running out of memory: whichever allocation fails, the engine frees what the game made, is left
// with no game set up, reports std::bad_alloc, and starts the next game as if nothing happened.
#include "NoGame.h"
#include "engine_test_support.h"

#include <new>

namespace {

// The next game works in full: a move of each kind, and a clean finish.
void expectworkinggame() {
  startgame(7, 5, 4);
  int column = -1;
  ASSERT_TRUE(playcolumn(0, 3, nullptr));
  ASSERT_TRUE(computermove(1, 4, &column, nullptr));
  EXPECT_EQ(ti::current->pieces, 2);
  finishgame();
  EXPECT_EQ(ti::blocksheld, 0);
}

class StartFailure : public EngineTest, public ::testing::WithParamInterface<Board> {};

TEST_P(StartFailure, EachAllocationOfStartgameInTurn) {
  const Board &b = GetParam();
  long long before = ti::allocationsmade;
  startgame(b.w, b.h, b.n);
  long long made = ti::allocationsmade - before;
  finishgame();
  ASSERT_EQ(ti::blocksheld, 0);
  ASSERT_GT(made, 0);
  for (int fail = 0; fail < made; ++fail) {
    SCOPED_TRACE(testing::Message() << "allocation " << fail);
    ti::failallocationafter(fail);
    EXPECT_THROW(startgame(b.w, b.h, b.n), std::bad_alloc);
    expectnogame();
    expectworkinggame();
  }
  // A failure set beyond the last allocation leaves startgame alone.
  ti::failallocationafter(static_cast<int>(made));
  startgame(b.w, b.h, b.n);
  EXPECT_TRUE(ti::gameinprogress);
}

INSTANTIATE_TEST_SUITE_P(Boards, StartFailure,
                         ::testing::Values(Board{7, 6, 4}, Board{3, 3, 4}, Board{1, 1, 1},
                                           Board{30, 30, 21}));

class SearchFailure : public EngineTest, public ::testing::WithParamInterface<int> {};

// The first push to each depth allocates; failing any of those, deep inside the search or at the
// root, unwinds out of computermove with nothing left behind and nothing written out.
TEST_P(SearchFailure, EachAllocationOfTheFirstPushesInTurn) {
  int level = GetParam();
  setup(7, 5, 4, {{0, 3}, {1, 2}});
  long long before = ti::allocationsmade;
  ASSERT_TRUE(computermove(0, level, nullptr, nullptr));
  long long made = ti::allocationsmade - before;
  finishgame();
  ASSERT_GT(made, 0);
  for (int fail = 0; fail < made; ++fail) {
    SCOPED_TRACE(testing::Message() << "allocation " << fail);
    setup(7, 5, 4, {{0, 3}, {1, 2}});
    ti::failallocationafter(fail);
    int column = 77;
    int row = 88;
    EXPECT_THROW(computermove(0, level, &column, &row), std::bad_alloc);
    EXPECT_EQ(column, 77);
    EXPECT_EQ(row, 88);
    expectnogame();
    expectworkinggame();
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, SearchFailure, ::testing::Values(1, 3, 6));

TEST_F(EngineTest, HugeBoardReportsOutOfMemory) {
  EXPECT_THROW(startgame(100000, 100000, 4), std::bad_alloc);
  expectnogame();
  expectworkinggame();
}

}  // namespace
