// Turns arbitrary bytes into a legal sequence of engine calls (games on boards up to 64 x 16 with up
// to 30 in a line, up to the largest whose line scores startgame accepts; moves of either player
// into columns inside and outside the board, one at a time or in runs; computer moves at levels 1
// to 6 as far as the board's width allows; allocations made to fail; games finished and started
// again) and checks, after every call, the engine against a board of its own kept beside it. Any
// disagreement aborts, which the fuzzer reports as a crash together with the input that caused it.
#include "tamlo.h"
#include "tamlo_internal.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

namespace ti = tamlo_internal;

namespace {

// Reads the input a byte at a time; past its end every byte reads as 0.
class Bytes {
 public:
  Bytes(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return used_ >= size_; }
  int next() { return used_ < size_ ? data_[used_++] : 0; }
  // A value from lowest to highest, both included.
  int pick(int lowest, int highest) { return lowest + next() % (highest - lowest + 1); }
  // Mostly a value from lowest to common, as pick gives it; a quarter of the byte values give one
  // from common + 1 to highest instead.
  int pickrarely(int lowest, int common, int highest) {
    int byte = next();
    if (byte < 192) return lowest + byte % (common - lowest + 1);
    return common + 1 + (byte - 192) % (highest - common);
  }

 private:
  const std::uint8_t *data_;
  std::size_t size_;
  std::size_t used_ = 0;
};

[[noreturn]] void fail(const char *what) {
  std::fprintf(stderr, "engine disagrees with the model: %s\n", what);
  std::abort();
}

void expect(bool holds, const char *what) {
  if (!holds) fail(what);
}

// The board as the fuzzer sees it, with the first completed line counted from scratch.
struct Model {
  int w = 0, h = 0, n = 0;
  std::vector<int> cells;  // cells[x * h + y]: 0 or 1 a disc, 2 empty
  int discs = 0;
  int winner = 2;

  int &at(int x, int y) { return cells[static_cast<std::size_t>(x * h + y)]; }
  bool inside(int x, int y) const { return x >= 0 && x < w && y >= 0 && y < h; }

  void start(int width, int height, int inrow) {
    w = width;
    h = height;
    n = inrow;
    cells.assign(static_cast<std::size_t>(w * h), 2);
    discs = 0;
    winner = 2;
  }

  // The row a disc dropped into column x would land in, or -1 when the column is full.
  int landing(int x) {
    for (int y = 0; y < h; ++y)
      if (at(x, y) == 2) return y;
    return -1;
  }

  // Whether p owning (x, y) would give p a whole line of n cells through it.
  bool completes(int p, int x, int y) {
    static const int steps[4][2] = {{1, 0}, {0, 1}, {1, 1}, {-1, 1}};
    for (const auto &step : steps) {
      int run = 1;
      for (int side = -1; side <= 1; side += 2) {
        int cx = x + side * step[0];
        int cy = y + side * step[1];
        while (inside(cx, cy) && at(cx, cy) == p) {
          ++run;
          cx += side * step[0];
          cy += side * step[1];
        }
      }
      if (run >= n) return true;
    }
    return false;
  }

  void drop(int p, int x, int y) {
    if (winner == 2 && completes(p, x, y)) winner = p;
    at(x, y) = p;
    ++discs;
  }
};

// Player p's score on the line of n cells from (x, y) in direction (dx, dy), counted on the board.
int linevalue(Model &m, int p, int x, int y, int dx, int dy) {
  int score = 1;
  for (int k = 0; k < m.n; ++k) {
    int cell = m.at(x + k * dx, y + k * dy);
    if (cell == (p ^ 1)) return 0;
    if (cell == p) score *= 2;
  }
  return score;
}

// Every line score, in the order the engine numbers its lines: rows, columns, lines rising to the
// right, lines rising to the left.
std::vector<int> linescores(Model &m, int p) {
  std::vector<int> scores;
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x + m.n <= m.w; ++x) scores.push_back(linevalue(m, p, x, y, 1, 0));
  for (int x = 0; x < m.w; ++x)
    for (int y = 0; y + m.n <= m.h; ++y) scores.push_back(linevalue(m, p, x, y, 0, 1));
  for (int y = 0; y + m.n <= m.h; ++y)
    for (int x = 0; x + m.n <= m.w; ++x) scores.push_back(linevalue(m, p, x, y, 1, 1));
  for (int y = 0; y + m.n <= m.h; ++y)
    for (int x = m.w - 1; x >= m.n - 1; --x) scores.push_back(linevalue(m, p, x, y, -1, 1));
  return scores;
}

// No game: nothing held, nothing half made.
void checknogame() {
  expect(!ti::gameinprogress, "a game is left set up");
  expect(!ti::moveinprogress, "a search is left running");
  expect(ti::depth == 0 && ti::current == &ti::positions[0],
         "the stack is not back at the live entry");
  expect(ti::positionsmade == 0, "stack entries are left allocated");
  expect(ti::blocksheld == 0, "blocks are left allocated");
}

// The whole game against the model: board, disc count, full board, winner, every line score and
// both totals.
void checkgame(Model &m) {
  expect(ti::gameinprogress, "the game is gone");
  expect(!ti::moveinprogress, "a search is left running");
  expect(ti::depth == 0 && ti::current == &ti::positions[0],
         "the stack is not back at the live entry");
  signed char **cells = boardcells();
  int filled = 0;
  for (int x = 0; x < m.w; ++x)
    for (int y = 0; y < m.h; ++y) {
      expect(cells[x][y] == m.at(x, y), "a cell differs from the model");
      filled += cells[x][y] != 2;
    }
  expect(filled == m.discs, "the board's discs differ from the model's count");
  expect(ti::current->pieces == m.discs, "pieces differs from the discs on the board");
  expect(boardfull() == (m.discs == m.w * m.h), "boardfull differs from a full board");
  expect(ti::current->winner == m.winner, "winner is not the player who completed the first line");
  expect(haswon(0) == (m.winner == 0) && haswon(1) == (m.winner == 1),
         "haswon differs from the winner");
  for (int p = 0; p < 2; ++p) {
    std::vector<int> scores = linescores(m, p);
    expect(static_cast<int>(scores.size()) == ti::linecount,
           "linecount differs from the lines on the board");
    long long sum = 0;
    for (int line = 0; line < ti::linecount; ++line) {
      int score = ti::current->linescore[p][line];
      expect(score == scores[static_cast<std::size_t>(line)],
             "a line score differs from the board");
      sum += score;
    }
    expect(sum == ti::current->total[p], "a total differs from the sum of its line scores");
  }
}

// Whether p has a column that completes a line right now.
bool canwin(Model &m, int p) {
  for (int x = 0; x < m.w; ++x) {
    int y = m.landing(x);
    if (y >= 0 && m.completes(p, x, y)) return true;
  }
  return false;
}

// Arms the allocation door when the input asks for it: the allocation k calls from now fails.
// Returns k, or -1 when nothing was armed.
int armfailure(Bytes &in) {
  int choice = in.next();
  if (choice < 224) return -1;
  int k = choice - 224;
  ti::failallocationafter(k);
  return k;
}

// An allocation failure must come exactly from the armed allocation and leave no game behind.
void checkfailure(int armed, long long before) {
  expect(armed >= 0, "std::bad_alloc without an allocation made to fail");
  expect(ti::allocationsmade - before == armed,
         "std::bad_alloc from an allocation not made to fail");
  checknogame();
}

// The lines of n cells on a w x h board: rows, columns and both diagonals.
long long linesof(int w, int h, int n) {
  long long across = w >= n ? w - n + 1 : 0;
  long long up = h >= n ? h - n + 1 : 0;
  return h * across + w * up + 2 * across * up;
}

// Whether startgame takes the board: every line complete for one player, 1 << n each, must sum
// below 2^31 - 21, under the value of any win.
bool scoresfit(int w, int h, int n) { return (linesof(w, h, n) << n) < 2147483627ll; }

void startnew(Bytes &in, Model &m, bool &ingame) {
  // Boards up to 12 x 10 with up to 6 in a line stay the common case, and their bytes are what they
  // always were, so the seeds keep their meaning.
  int w = in.pickrarely(1, 12, 64);
  int h = in.pickrarely(1, 10, 16);
  int n = in.pickrarely(1, 6, 30);
  // A board too large for its line scores is cut down to the largest that fits, so the totals run
  // up against the edge of the int range.
  while (!scoresfit(w, h, n)) {
    if (w >= h)
      --w;
    else
      --h;
  }
  int armed = armfailure(in);
  // Four bytes of generator state, so that every tie-break is decided by the input.
  std::uint32_t state = 0;
  for (int k = 0; k < 4; ++k) state = state << 8 | static_cast<std::uint32_t>(in.next());
  long long before = ti::allocationsmade;
  try {
    startgame(w, h, n);
  } catch (const std::bad_alloc &) {
    ti::failallocationafter(-1);
    checkfailure(armed, before);
    return;
  }
  expect(armed < 0 || ti::allocationsmade - before <= armed,
         "an allocation made to fail succeeded");
  ti::failallocationafter(-1);
  ti::setrandomstate(state);
  m.start(w, h, n);
  ingame = true;
  checkgame(m);
}

void humanmove(Bytes &in, Model &m) {
  int player = static_cast<signed char>(in.next());
  int shape = in.next();
  int column = shape < 240 ? shape % (m.w + 4) - 2 : (shape < 248 ? -2147483647 - 1 : 2147483647);
  int p = player & 1;
  int expected = column >= 0 && column < m.w ? m.landing(column) : -1;
  int row = -7;
  bool played = playcolumn(player, column, (shape & 1) ? &row : nullptr);
  expect(played == (expected >= 0), "playcolumn's result differs from the board");
  if (played) {
    if (shape & 1) expect(row == expected, "playcolumn reported the wrong row");
    m.drop(p, column, expected);
  } else {
    expect(row == -7, "a refused move wrote its row");
  }
  checkgame(m);
}

// A run of discs of one player, into consecutive columns from a chosen one (wrapping at the right
// edge), as someone playing one side only would make it: long lines of one player, so that the
// totals climb to the edge of what startgame lets them reach within a few bytes of input.
void humanrun(Bytes &in, Model &m) {
  int p = in.next() & 1;
  int column = in.pick(0, m.w - 1);
  int count = in.next() + 1;
  for (int k = 0; k < count; ++k, column = (column + 1) % m.w) {
    int expected = m.landing(column);
    bool played = playcolumn(p, column, nullptr);
    expect(played == (expected >= 0), "playcolumn's result differs from the board");
    if (expected >= 0) m.drop(p, column, expected);
  }
  checkgame(m);
}

void computer(Bytes &in, Model &m, bool &ingame) {
  int player = static_cast<signed char>(in.next());
  int level = in.pick(1, 6);
  // Boards up to 12 wide search as deep as the input asks, within 12^6 leaves; the wider ones only
  // as deep as 12^4 leaves allow: they are there for their long lines and large totals.
  const long long budget = m.w <= 12 ? 2985984ll : 20736ll;
  long long leaves = m.w;
  int deepest = 1;
  while (deepest < 6 && leaves * m.w <= budget) {
    leaves *= m.w;
    ++deepest;
  }
  level = std::min(level, deepest);
  int pointers = in.next();
  int armed = armfailure(in);
  int p = player & 1;
  bool mustwin = m.winner == 2 && canwin(m, p);
  int column = -7;
  int row = -7;
  long long before = ti::allocationsmade;
  bool moved;
  try {
    moved = computermove(player, level, (pointers & 1) ? &column : nullptr,
                         (pointers & 2) ? &row : nullptr);
  } catch (const std::bad_alloc &) {
    ti::failallocationafter(-1);
    checkfailure(armed, before);
    expect(column == -7 && row == -7, "a failed search wrote its move");
    ingame = false;
    return;
  }
  expect(armed < 0 || ti::allocationsmade - before <= armed,
         "an allocation made to fail succeeded");
  ti::failallocationafter(-1);
  if (!moved) {
    expect(m.discs == m.w * m.h, "computermove refused a board that is not full");
    expect(column == -7 && row == -7, "a refused computer move wrote its move");
    checkgame(m);
    return;
  }
  expect(m.discs < m.w * m.h, "computermove played on a full board");
  // Find the one new disc: it must be p's, on the top of its column, where it was reported.
  signed char **cells = boardcells();
  int newx = -1, newy = -1, changed = 0;
  for (int x = 0; x < m.w; ++x)
    for (int y = 0; y < m.h; ++y)
      if (cells[x][y] != m.at(x, y)) {
        ++changed;
        newx = x;
        newy = y;
      }
  expect(changed == 1, "computermove changed other than one cell");
  expect(cells[newx][newy] == p, "computermove dropped the other player's disc");
  expect(m.landing(newx) == newy, "computermove's disc is not on the top of its column");
  if (pointers & 1) expect(column == newx, "computermove reported the wrong column");
  if (pointers & 2) expect(row == newy, "computermove reported the wrong row");
  if (mustwin) expect(m.completes(p, newx, newy), "computermove missed a line it could complete");
  m.drop(p, newx, newy);
  checkgame(m);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  Bytes in(data, size);
  Model m;
  bool ingame = false;
  // The clock must not decide anything: the generator's state comes from the input.
  ti::seeded = true;
  while (!in.empty()) {
    if (!ingame) {
      startnew(in, m, ingame);
      continue;
    }
    // The bytes from 248 up are new since the seeds were written; below them each op is as it was.
    int code = in.next();
    int op = code % 8;
    if (code >= 248) {
      humanrun(in, m);
    } else if (op < 4) {
      humanmove(in, m);
    } else if (op < 7) {
      computer(in, m, ingame);
    } else {
      finishgame();
      ingame = false;
      checknogame();
    }
  }
  if (ingame) finishgame();
  checknogame();
  return 0;
}
