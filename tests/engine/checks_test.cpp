// Calls out of order or out of range end the process with the failed check's text, in every build.
#include "engine_test_support.h"

#include <cctype>
#include <ostream>
#include <string>
#include <utility>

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

// The whole of a failed check's report: "tamlo.cpp:LINE: FUNCTION: Assertion `EXPRESSION' failed."
// and the end of the line, "\r\n" where stderr is a text stream that writes it so; LINE any number,
// or the given one. Compared as plain text, since gtest's regular expressions differ between
// platforms and the expressions hold characters special to them.
class CheckReport : public ::testing::MatcherInterface<const std::string &> {
 public:
  CheckReport(std::string file, std::string function, std::string expression, std::string line)
      : file_(std::move(file)), function_(std::move(function)), expression_(std::move(expression)),
        line_(std::move(line)) {}

  bool MatchAndExplain(const std::string &text,
                       ::testing::MatchResultListener * /*listener*/) const override {
    std::string head = file_ + ":";
    if (text.compare(0, head.size(), head) != 0) return false;
    std::size_t digits = head.size();
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
    if (digits == head.size()) return false;
    if (!line_.empty() && text.compare(head.size(), digits - head.size(), line_) != 0) return false;
    std::string rest = text.substr(digits);
    std::string body = ": " + function_ + ": Assertion `" + expression_ + "' failed.";
    return rest == body + "\n" || rest == body + "\r\n";
  }

  void DescribeTo(std::ostream *os) const override {
    *os << "is \"" << file_ << ":" << (line_.empty() ? "LINE" : line_) << ": " << function_
        << ": Assertion `" << expression_ << "' failed.\" and a line end";
  }

 private:
  std::string file_, function_, expression_, line_;
};

::testing::Matcher<const std::string &> isreport(const char *file, const char *function,
                                                 const char *expression, const char *line = "") {
  return ::testing::MakeMatcher(new CheckReport(file, function, expression, line));
}

class FailedCheck : public EngineTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(FailedCheck, PrintsTheExpressionFileAndLineThenAborts) {
  const CheckCase &c = GetParam();
  EXPECT_DEATH(
      {
        c.setup();
        c.call();
      },
      isreport("tamlo.cpp", c.function, c.expression));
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
        // 30 lines of 30 cells: one player's row of discs would score 30 << 30.
        CheckCase{"LineScoresPastAnInt", nogame,
                  [] {
                    startgame(59, 1, 30);
                    for (int x = 0; x < 59; ++x) playcolumn(0, x, nullptr);
                  },
                  "startgame", "(lines << num) < lowestwin"},
        // Just past the edge: 2 lines of 30 and 128 lines of 24 would score 2^31 in all, 2071
        // lines of 20 (2048 + 23) << 20; one column fewer fits (see LargestBoards).
        CheckCase{"TwoLinesOfThirty", nogame, [] { startgame(31, 1, 30); }, "startgame",
                  "(lines << num) < lowestwin"},
        CheckCase{"LongRowOfTwentyFour", nogame, [] { startgame(151, 1, 24); }, "startgame",
                  "(lines << num) < lowestwin"},
        CheckCase{"SquareOfTwentyWidened", nogame, [] { startgame(38, 37, 20); }, "startgame",
                  "(lines << num) < lowestwin"},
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
        CheckCase{"BoardWithoutGame", nogame, [] { boardcells(); }, "boardcells", "gameinprogress"},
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

struct PathCase {
  const char *name;
  const char *path;  // as a compiler may write __FILE__
};

class SourcePath : public EngineTest, public ::testing::WithParamInterface<PathCase> {};

// Windows compilers write __FILE__ with backslashes, or with both kinds of separator: the report
// names the file alone whichever comes last.
TEST_P(SourcePath, ReportNamesTheFileAlone) {
  const PathCase &c = GetParam();
  EXPECT_STREQ(ti::sourcename(c.path), "tamlo.cpp");
  EXPECT_DEATH(ti::checkfailed("level >= 1", c.path, 42, "computermove"),
               isreport("tamlo.cpp", "computermove", "level >= 1"));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SourcePath,
    ::testing::Values(PathCase{"Bare", "tamlo.cpp"},
                      PathCase{"Slashes", "/src/tamlo/engine/tamlo.cpp"},
                      PathCase{"Backslashes", "C:\\src\\tamlo\\engine\\tamlo.cpp"},
                      PathCase{"BackslashLast", "C:/src/tamlo/engine\\tamlo.cpp"},
                      PathCase{"SlashLast", "C:\\src\\tamlo\\engine/tamlo.cpp"},
                      PathCase{"Relative", "..\\engine\\tamlo.cpp"}),
    ByName());

struct LineCase {
  const char *name;
  int line;
  const char *digits;  // the line as the report writes it
};

class ReportedLine : public EngineTest, public ::testing::WithParamInterface<LineCase> {};

// The line number in full, whatever its length: one digit, a power of ten, the largest int.
TEST_P(ReportedLine, IsTheLineInDecimal) {
  const LineCase &c = GetParam();
  EXPECT_DEATH(ti::checkfailed("level >= 1", "engine/tamlo.cpp", c.line, "computermove"),
               isreport("tamlo.cpp", "computermove", "level >= 1", c.digits));
}

INSTANTIATE_TEST_SUITE_P(Lines, ReportedLine,
                         ::testing::Values(LineCase{"Zero", 0, "0"}, LineCase{"One", 1, "1"},
                                           LineCase{"Nine", 9, "9"}, LineCase{"Ten", 10, "10"},
                                           LineCase{"FortyTwo", 42, "42"},
                                           LineCase{"Thousand", 1000, "1000"},
                                           LineCase{"Odd", 90817, "90817"},
                                           LineCase{"LargestInt", 2147483647, "2147483647"}),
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
