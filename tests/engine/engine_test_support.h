// Shared helpers of the engine tests: a fixture that never leaves a game behind, a way to set up a
// position move by move, and a replay of the root loop of computermove that shows every
// candidate's value.
#ifndef ENGINE_TEST_SUPPORT_H
#define ENGINE_TEST_SUPPORT_H

#include "tamlo.h"
#include "tamlo_internal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace ti = tamlo_internal;

constexpr int minusinfinity = -2147483647;

// A board's size and the discs in a line that win on it.
struct Board {
  int w, h, n;
};

// A disc to drop while setting up a position.
struct Move {
  int player;
  int column;
};

// Names each case of a table after its name field.
struct ByName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case> &param) const {
    return param.param.name;
  }
};

class EngineTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ti::failallocationafter(-1);
    if (ti::gameinprogress) finishgame();
  }

  // Starts a game and drops the given discs; each must land.
  static void setup(int w, int h, int n, const std::vector<Move> &moves) {
    startgame(w, h, n);
    for (const Move &move : moves) ASSERT_TRUE(playcolumn(move.player, move.column, nullptr));
  }
};

// One root candidate as computermove's loop sees it.
struct Candidate {
  int column;
  int value;  // searchvalue's result, or wins below
  bool operator==(const Candidate &other) const {
    return column == other.column && value == other.value;
  }
};

// Marks a candidate that completes a line for the mover: the loop takes it and stops. No search
// value is ever -2147483648, so the mark cannot be mistaken for one.
constexpr int wins = -2147483647 - 1;

inline void PrintTo(const Candidate &c, std::ostream *os) { *os << c.column << "->" << c.value; }

// Replays the root loop of computermove for p at level through the engine's own pushposition,
// placedisc and searchvalue, with the same window: alpha fixed, beta narrowed to -(best so far).
inline std::vector<Candidate> rootvalues(int p, int level) {
  std::vector<Candidate> found;
  int best = minusinfinity;
  for (int i = 0; i < ti::width; ++i) {
    int c = ti::columnorder[i];
    ti::pushposition();
    if (ti::placedisc(p, c) < 0) {
      ti::popposition();
      continue;
    }
    if (ti::current->winner == p) {
      found.push_back({c, wins});
      ti::popposition();
      break;
    }
    int g = ti::searchvalue(p, level, minusinfinity, -best);
    found.push_back({c, g});
    if (g > best) best = g;
    ti::popposition();
  }
  return found;
}

#endif
