// tamlo: one game of n in a row on an upright grid, its table of winning lines with a score per line
// and player, and the computer's alpha-beta search over a stack of copied positions.
#include "tamlo.h"
#include "tamlo_internal.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

namespace tamlo_internal {

int width;            // columns of the current game
int height;           // rows of the current game
int num;              // discs in a line needed to win
int linecount;        // number of possible winning lines, countlines(width, height, num)
int wintarget;        // 1 << num
int ***linesthrough;  // per cell, its line indices ended by -1; one block per game
int *columnorder;     // columns from the centre outwards
position positions[maxdepth + 1];   // entry 0 live, 1 to maxdepth one per search ply
position *current = &positions[0];  // &positions[depth]
int depth;                          // index of current; 0 outside a search
int positionsmade;                  // entries of positions whose storage exists, counted from 0
bool gameinprogress;                // a game is set up
bool moveinprogress;                // computermove is searching
bool seeded;                        // the generator got its seed; never cleared
unsigned long long leafcount;       // leaf positions evaluated since the process started
void (*searchstarting)();           // called as each search begins, when set
long long allocationsmade;          // successful allocations since the process started
long blocksheld;                    // allocated blocks not yet freed

static std::size_t cellbytes;    // width * height: one position's board, one block
static std::size_t scorebytes;   // both linescore arrays of one position, one block
static std::uint32_t generator;  // state of the 15-bit generator
static int failcountdown = -1;   // allocations left before the one made to fail; -1 none

}  // namespace tamlo_internal

using namespace tamlo_internal;

const char *tamlo_internal::sourcename(const char *path) {
  const char *name = path;
  for (const char *at = path; *at != '\0'; ++at)
    if (*at == '/' || *at == '\\') name = at + 1;
  return name;
}

// The report is written piece by piece, the line number by hand: printf would bring the C
// runtime's whole formatter (floating point included) into the Windows program for this one line.
void tamlo_internal::checkfailed(const char *expression, const char *file, int line,
                                 const char *function) {
  char number[16];  // line in decimal, filled from the end
  char *digits = number + sizeof number;
  *--digits = '\0';
  unsigned long magnitude =
      line < 0 ? 0UL - static_cast<unsigned long>(line) : static_cast<unsigned long>(line);
  do {
    *--digits = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (line < 0) *--digits = '-';
  const char *const parts[] = {sourcename(file), ":",        digits,       ": ", function,
                               ": Assertion `",  expression, "' failed.\n"};
  for (const char *part : parts) std::fputs(part, stderr);
  std::fflush(stderr);
  std::abort();
}

// A precondition, checked in every build; a failed one is reported like the C library's assert
// does, and ends the process.
#define TAMLO_CHECK(expression)        \
  ((expression) ? static_cast<void>(0) \
                : tamlo_internal::checkfailed(#expression, __FILE__, __LINE__, __func__))

// Frees whatever the current game holds, partly built or not, and leaves the engine with no game:
// every pointer null, depth 0, current the live entry, no search running.
static void freegame() {
  for (position &entry : positions) {
    blocksheld -= (entry.cells != nullptr) + (entry.linescore[0] != nullptr);
    std::free(entry.cells);
    std::free(entry.linescore[0]);
    entry.cells = nullptr;
    entry.linescore[0] = nullptr;
    entry.linescore[1] = nullptr;
  }
  blocksheld -= (linesthrough != nullptr) + (columnorder != nullptr);
  std::free(linesthrough);
  std::free(columnorder);
  linesthrough = nullptr;
  columnorder = nullptr;
  positionsmade = 0;
  depth = 0;
  current = &positions[0];
  gameinprogress = false;
  moveinprogress = false;
}

// Memory ran out: drop the whole game, so that nothing half made is left behind, and report it.
[[noreturn]] static void outofmemory() {
  freegame();
  throw std::bad_alloc();
}

// count * size bytes, or outofmemory when the product does not fit a size_t.
static std::size_t blocksize(std::size_t count, std::size_t size) {
  if (size != 0 && count > SIZE_MAX / size) outofmemory();
  return count * size;
}

// The one way the engine gets memory: bytes from malloc, checked. Never returns null.
static void *allocate(std::size_t bytes) {
  bool fail = failcountdown == 0;
  if (failcountdown >= 0) --failcountdown;
  // malloc(0) may return null without running out; an empty line table is legal.
  void *block = fail ? nullptr : std::malloc(bytes ? bytes : 1);
  if (block == nullptr) outofmemory();
  ++allocationsmade;
  ++blocksheld;
  return block;
}

// Gives entry its own board and line scores: the column pointers with the board's bytes behind
// them in one block, both linescore arrays in another, so a copy is one memcpy for each.
static void makeposition(position &entry) {
  std::size_t columns = static_cast<std::size_t>(width);
  std::size_t rows = static_cast<std::size_t>(height);
  entry.cells =
      static_cast<signed char **>(allocate(blocksize(columns, sizeof(signed char *)) + cellbytes));
  signed char *board = reinterpret_cast<signed char *>(entry.cells + columns);
  for (std::size_t x = 0; x < columns; ++x) entry.cells[x] = board + x * rows;
  entry.linescore[0] = static_cast<int *>(allocate(scorebytes));
  entry.linescore[1] = entry.linescore[0] + linecount;
}

// The line count of countlines in 64 bits, so that a huge board cannot overflow it.
static long long windows(long long w, long long h, long long n) {
  if (n > w && n > h) return 0;
  if (n > w) return w * (h - n + 1);
  if (n > h) return h * (w - n + 1);
  return 4 * w * h - 3 * w * n - 3 * h * n + 3 * w + 3 * h + 2 * n * n - 4 * n + 2;
}

int tamlo_internal::countlines(int w, int h, int n) { return static_cast<int>(windows(w, h, n)); }

// Adds line index to the list of the cell (x, y): over the terminator, with a new one behind it.
static void addline(int x, int y, int index) {
  // startgame checked width, height and num >= 1 and makelines filled every cell's pointer; the
  // analyzer forgets those checks across the allocation's call and takes the board for empty.
  int *list = linesthrough[x][y];  // NOLINT(clang-analyzer-core.NullDereference): see above
  while (*list >= 0) ++list;
  list[0] = index;
  list[1] = -1;
}

// Builds linesthrough in one block: the column pointers, then every cell's list pointer, then the
// lists themselves, 4 * num + 1 ints each; and numbers the lines in the four passes, so that every
// list stands in ascending order: horizontal, vertical, rising right, rising left.
static void makelines() {
  std::size_t columns = static_cast<std::size_t>(width);
  std::size_t cellcount = blocksize(columns, static_cast<std::size_t>(height));
  std::size_t room = static_cast<std::size_t>(4 * num + 1);
  std::size_t bytes = blocksize(columns, sizeof(int **));
  bytes += blocksize(cellcount, sizeof(int *));
  bytes += blocksize(blocksize(cellcount, room), sizeof(int));
  linesthrough = static_cast<int ***>(allocate(bytes));
  int **lists = reinterpret_cast<int **>(linesthrough + columns);
  int *ints = reinterpret_cast<int *>(lists + cellcount);
  for (int x = 0; x < width; ++x) {
    linesthrough[x] = lists + static_cast<std::size_t>(x) * static_cast<std::size_t>(height);
    for (int y = 0; y < height; ++y) {
      linesthrough[x][y] = ints;
      ints[0] = -1;
      ints += room;
    }
  }

  int index = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x <= width - num; ++x, ++index)
      for (int k = 0; k < num; ++k) addline(x + k, y, index);
  for (int x = 0; x < width; ++x)
    for (int y = 0; y <= height - num; ++y, ++index)
      for (int k = 0; k < num; ++k) addline(x, y + k, index);
  for (int y = 0; y <= height - num; ++y)
    for (int x = 0; x <= width - num; ++x, ++index)
      for (int k = 0; k < num; ++k) addline(x + k, y + k, index);
  for (int y = 0; y <= height - num; ++y)
    for (int x = width - 1; x >= num - 1; --x, ++index)
      for (int k = 0; k < num; ++k) addline(x - k, y + k, index);
}

// The parameters are named apart from the module's width, height and num, which they set first so
// that the checks read the same names as the header.
void startgame(int columns, int rows, int inrow) {
  TAMLO_CHECK(!gameinprogress);
  width = columns;
  height = rows;
  num = inrow;
  TAMLO_CHECK(width >= 1 && height >= 1 && num >= 1);
  // A completed line scores 1 << num, which must fit an int.
  TAMLO_CHECK(num <= 30);

  // Boards this large could never get their tables; saying so up front keeps the counts in range.
  if (static_cast<long long>(width) * height > INT_MAX) outofmemory();
  // Below that, lines < 4 * INT_MAX and num <= 30, so the shift below fits a long long.
  long long lines = windows(width, height, num);
  // Each line scores at most 1 << num, so a total is at most lines << num, and a leaf's value, the
  // difference of two totals, at most that in size. Keeping it below the value of a win at the
  // deepest ply keeps every sum the scoring and the search make within an int, and every win
  // above every evaluation.
  TAMLO_CHECK((lines << num) < lowestwin);
  wintarget = 1 << num;
  linecount = static_cast<int>(lines);
  cellbytes = blocksize(static_cast<std::size_t>(width), static_cast<std::size_t>(height));
  scorebytes = blocksize(2 * static_cast<std::size_t>(linecount), sizeof(int));

  if (!seeded) {
    generator = static_cast<std::uint32_t>(std::time(nullptr));
    seeded = true;
  }
  depth = 0;
  current = &positions[0];

  position &live = positions[0];
  makeposition(live);
  std::memset(live.cells[0], 2, cellbytes);
  for (int line = 0; line < linecount; ++line) {
    live.linescore[0][line] = 1;
    live.linescore[1][line] = 1;
  }
  live.total[0] = linecount;
  live.total[1] = linecount;
  live.winner = 2;
  live.pieces = 0;
  positionsmade = 1;

  makelines();

  columnorder =
      static_cast<int *>(allocate(blocksize(static_cast<std::size_t>(width), sizeof(int))));
  int c = (width - 1) / 2;
  for (int i = 1; i <= width; ++i) {
    columnorder[i - 1] = c;
    c = (i % 2 == 1) ? c + i : c - i;
  }

  gameinprogress = true;
}

void finishgame() {
  TAMLO_CHECK(gameinprogress);
  TAMLO_CHECK(!moveinprogress);
  freegame();
}

signed char **boardcells() {
  TAMLO_CHECK(gameinprogress);
  return current->cells;
}

bool haswon(int player) {
  TAMLO_CHECK(gameinprogress);
  return current->winner == (player & 1);
}

bool boardfull() {
  TAMLO_CHECK(gameinprogress);
  return static_cast<long long>(current->pieces) == static_cast<long long>(width) * height;
}

// The scoring of scoreplacement, on position at, with the game's constants passed in so that the
// search keeps them in registers.
static inline void score(position &at, int p, const int *list, int target) {
  int o = p ^ 1;
  int *mine = at.linescore[p];
  int *theirs = at.linescore[o];
  int gain = 0;
  int loss = 0;
  for (; *list >= 0; ++list) {
    int line = *list;
    int value = mine[line];
    gain += value;
    loss += theirs[line];
    value <<= 1;
    mine[line] = value;
    theirs[line] = 0;
    // Only the first completed line of the game names the winner.
    if (value == target && at.winner == 2) at.winner = static_cast<short>(p);
  }
  at.total[p] += gain;
  at.total[o] -= loss;
}

// placedisc on position at. Discs stack from row 0 without gaps, so the first empty cell's row is
// the number of discs in the column; counting them all takes no unpredictable branch.
static inline int drop(position &at, int player, int column, int rows, int ***lines, int target) {
  signed char *cells = at.cells[column];
  int row = 0;
  for (int y = 0; y < rows; ++y) row += cells[y] != 2;
  if (row == rows) return -1;
  cells[row] = static_cast<signed char>(player);
  at.pieces += 1;
  score(at, player, lines[column][row], target);
  return row;
}

void tamlo_internal::scoreplacement(int p, int column, int row) {
  score(*current, p, linesthrough[column][row], wintarget);
}

int tamlo_internal::placedisc(int player, int column) {
  return drop(*current, player, column, height, linesthrough, wintarget);
}

bool playcolumn(int player, int column, int *row) {
  TAMLO_CHECK(gameinprogress);
  TAMLO_CHECK(!moveinprogress);
  if (column < 0 || column >= width) return false;
  int r = placedisc(player & 1, column);
  if (r >= 0 && row != nullptr) *row = r;
  return r >= 0;
}

// pushposition without setting current: makes the entry above old on first use and copies old
// into it. Returns the new entry.
static inline position &copyup() {
  const position &old = positions[depth];
  ++depth;
  position &next = positions[depth];
  if (depth == positionsmade) {
    makeposition(next);
    ++positionsmade;
  }
  // pieces is left alone: only the live position's count is ever read.
  std::memcpy(next.cells[0], old.cells[0], cellbytes);
  std::memcpy(next.linescore[0], old.linescore[0], scorebytes);
  next.total[0] = old.total[0];
  next.total[1] = old.total[1];
  next.winner = old.winner;
  return next;
}

void tamlo_internal::pushposition() { current = &copyup(); }

void tamlo_internal::popposition() {
  --depth;
  current = &positions[depth];
}

std::uint32_t tamlo_internal::randomstate() { return generator; }

void tamlo_internal::setrandomstate(std::uint32_t state) { generator = state; }

int tamlo_internal::nextrandom() {
  generator = generator * 22695477u + 1u;
  return static_cast<int>((generator >> 16) & 0x7fffu);
}

void tamlo_internal::failallocationafter(int n) { failcountdown = n < 0 ? -1 : n; }

// The best value for o of the replies from current when each reply ends at the depth limit: the
// loop of searchvalue over its children, with each child's push, placement, winner test and leaf
// totals worked out by reading current instead of copying it. The values, the cuts and the leaves
// counted are those of the copying loop; the entry above is still made when first needed, as the
// first push to that depth would.
static int leafreplies(int o, int beta, int a, int columns, int rows, const int *order,
                       int ***lines, int target) {
  int p = o ^ 1;
  if (depth + 1 == positionsmade) {
    makeposition(positions[depth + 1]);
    ++positionsmade;
  }
  const position &here = *current;
  const int *mine = here.linescore[o];
  const int *theirs = here.linescore[p];
  const int before = here.winner;
  // A reply wins for o when o had already won or, with no winner yet, it completes a line.
  const bool alreadywon = before == o;
  const bool open = before == 2;
  const int totalmine = here.total[o];
  const int totaltheirs = here.total[p];
  const int win = 2147483647 - (depth + 1);
  const int half = target >> 1;
  int best = -2147483647;
  unsigned long long leaves = 0;  // kept here and added once, off the loop's path
  for (int i = 0; i < columns; ++i) {
    int c = order[i];
    const signed char *cells = here.cells[c];
    // Here the scan stops at the first empty cell: fewer instructions than drop's count, and it
    // measures faster in this loop (in drop, where stores follow, the count does).
    int row = 0;
    while (row < rows && cells[row] != 2) ++row;
    if (row == rows) continue;
    // Mine gains the scores the disc doubles and theirs loses the scores it wipes out, so both
    // add to the difference.
    int change = 0;
    bool completes = false;
    for (const int *list = lines[c][row]; *list >= 0; ++list) {
      int line = *list;
      int value = mine[line];
      change += value + theirs[line];
      // Doubling half the winning score completes the line.
      completes |= value == half;
    }
    int g;
    if (alreadywon || (open && completes)) {
      g = win;
    } else {
      ++leaves;
      g = totalmine - totaltheirs + change;
    }
    if (g > best) {
      best = g;
      if (best > a) a = best;
    }
    if (best > beta) break;
  }
  leafcount += leaves;
  return best;
}

int tamlo_internal::searchvalue(int p, int level, int alpha, int beta) {
  if (level == depth) {
    ++leafcount;
    return current->total[p] - current->total[p ^ 1];
  }
  int o = p ^ 1;
  int best = -2147483647;
  int a = alpha;
  const int columns = width;
  const int rows = height;
  const int *order = columnorder;
  int ***lines = linesthrough;
  const int target = wintarget;
  if (depth + 1 == level) return -leafreplies(o, beta, a, columns, rows, order, lines, target);
  for (int i = 0; i < columns; ++i) {
    position &next = copyup();
    current = &next;
    if (drop(next, o, order[i], rows, lines, target) < 0) {
      popposition();
      continue;
    }
    // A nearer win is worth more; a full board (no reply at all) ends up above any win.
    int g = next.winner == o ? 2147483647 - depth : searchvalue(o, level, -beta, -a);
    if (g > best) {
      best = g;
      if (best > a) a = best;
    }
    popposition();
    if (best > beta) break;
  }
  return -best;
}

bool computermove(int player, int level, int *column, int *row) {
  TAMLO_CHECK(gameinprogress);
  TAMLO_CHECK(!moveinprogress);
  TAMLO_CHECK(level >= 1 && level <= 20);
  int p = player & 1;
  position &live = positions[0];

  // The opening rule of the standard board: the centre column, without a search.
  if (live.pieces < 2 && width == 7 && height == 6 && num == 4 &&
      (live.pieces == 0 || live.cells[3][0] != 2)) {
    if (column != nullptr) *column = 3;
    if (row != nullptr) *row = live.pieces;
    placedisc(p, 3);
    return true;
  }

  moveinprogress = true;
  if (searchstarting != nullptr) searchstarting();
  int bestcolumn = -1;
  int equal = 0;
  int bestvalue = -2147483647;
  for (int i = 0; i < width; ++i) {
    int c = columnorder[i];
    pushposition();
    if (placedisc(p, c) < 0) {
      popposition();
      continue;
    }
    if (current->winner == p) {
      bestcolumn = c;
      popposition();
      break;
    }
    // Alpha stays fixed and only beta narrows, so a candidate that ties or beats the best so far
    // gets its exact value, and the tie-break below compares exact values.
    int g = searchvalue(p, level, -2147483647, -bestvalue);
    if (g > bestvalue) {
      bestvalue = g;
      bestcolumn = c;
      equal = 1;
    } else if (g == bestvalue) {
      ++equal;
      int r = nextrandom() % 10000;
      if ((1.0 / equal) * 10000.0 > static_cast<double>(r)) bestcolumn = c;
    }
    popposition();
  }
  moveinprogress = false;

  if (bestcolumn < 0) return false;
  int r = placedisc(p, bestcolumn);
  if (column != nullptr) *column = bestcolumn;
  if (row != nullptr) *row = r;
  return true;
}
