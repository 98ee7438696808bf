// Calls out of order or out of range end the process with the failed check's text, in every build.
#include "engine_test_support.h"

#include <string>

namespace {

struct CheckCase {
  const char *name;
  void (*setup)();
  void (*call)();
  const char *function;
  const char *expression;
};

void nogame() {}
void game() { startgame(7, 6, 4); }
void searching() {
  startgame(7, 6, 4);
  ti::moveinprogress = true;
}

class FailedCheck : public EngineTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(FailedCheck, PrintsTheExpressionFileAndLineThenAborts) {
  const CheckCase &c = GetParam();
  std::string pattern = std::string("^tamlo\\.cpp:[0-9]+: ") + c.function + ": Assertion `" +
                        c.expression + "' failed\\.\n$";
  EXPECT_DEATH(
      {
        c.setup();
        c.call();
      },
      pattern);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, FailedCheck,
    ::testing::Values(
        CheckCase{"StartTwice", game, [] { startgame(7, 6, 4); }, "startgame", "!gameinprogress"},
        CheckCase{"StartTwiceWithBadSize", game, [] { startgame(0, 6, 4); }, "startgame",
                  "!gameinprogress"},
        CheckCase{"NoColumns", nogame, [] { startgame(0, 6, 4); }, "startgame",
                  "width >= 1 && height >= 1 && num >= 1"},
        CheckCase{"NoRows", nogame, [] { startgame(7, -1, 4); }, "startgame",
                  "width >= 1 && height >= 1 && num >= 1"},
        CheckCase{"NoLine", nogame, [] { startgame(7, 6, 0); }, "startgame",
                  "width >= 1 && height >= 1 && num >= 1"},
        CheckCase{"LineTooLong", nogame, [] { startgame(7, 6, 31); }, "startgame", "num <= 30"},
        CheckCase{"PlayWithoutGame", nogame, [] { playcolumn(0, 3, nullptr); }, "playcolumn",
                  "gameinprogress"},
        CheckCase{"PlayDuringSearch", searching, [] { playcolumn(0, 3, nullptr); }, "playcolumn",
                  "!moveinprogress"},
        CheckCase{"MoveWithoutGame", nogame, [] { computermove(0, 5, nullptr, nullptr); },
                  "computermove", "gameinprogress"},
        CheckCase{"MoveDuringSearch", searching, [] { computermove(0, 5, nullptr, nullptr); },
                  "computermove", "!moveinprogress"},
        CheckCase{"LevelZero", game, [] { computermove(0, 0, nullptr, nullptr); }, "computermove",
                  "level >= 1 && level <= 20"},
        CheckCase{"LevelTooDeep", game, [] { computermove(0, 21, nullptr, nullptr); },
                  "computermove", "level >= 1 && level <= 20"},
        CheckCase{"BoardWithoutGame", nogame, [] { boardcells(); }, "boardcells",
                  "gameinprogress"},
        CheckCase{"WinnerWithoutGame", nogame, [] { haswon(0); }, "haswon", "gameinprogress"},
        CheckCase{"FullWithoutGame", nogame, [] { boardfull(); }, "boardfull", "gameinprogress"},
        CheckCase{"FinishWithoutGame", nogame, [] { finishgame(); }, "finishgame",
                  "gameinprogress"},
        CheckCase{"FinishTwice",
                  [] {
                    startgame(7, 6, 4);
                    finishgame();
                  },
                  [] { finishgame(); }, "finishgame", "gameinprogress"},
        CheckCase{"FinishDuringSearch", searching, [] { finishgame(); }, "finishgame",
                  "!moveinprogress"}),
    ByName());

struct Range {
  int w, h, n, level;
};

class AcceptedRange : public EngineTest, public ::testing::WithParamInterface<Range> {};

// The edges of every range are allowed.
TEST_P(AcceptedRange, EdgesOfTheRangesPass) {
  const Range &r = GetParam();
  startgame(r.w, r.h, r.n);
  EXPECT_EQ(ti::wintarget, 1 << r.n);
  EXPECT_TRUE(computermove(1, r.level, nullptr, nullptr));
}

INSTANTIATE_TEST_SUITE_P(Edges, AcceptedRange,
                         ::testing::Values(Range{1, 1, 1, 1}, Range{1, 1, 30, 20},
                                           Range{30, 1, 30, 1}, Range{1, 30, 30, 20}));

}  // namespace
