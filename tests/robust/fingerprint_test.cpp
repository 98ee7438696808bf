// The search fingerprint stays what it was when the engine was last known right: the same moves at
// every position, level and generator state, the same number of leaf positions searched. A change
// to the search's order, cuts, values or tie-break shows up here; so does reading storage that a
// search left behind, since every search of the set starts from a fresh game. A deliberate change to
// the search must record the new figures (tamlo_fingerprint prints them) in the same commit.
#include "fingerprint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The moves for levels 1 up, per position (in the order of fingerprint::positions()) and seed.
const std::vector<std::vector<std::string>> recordedmoves{
    {"313213232", "353313333", "333343333"},  // 7x5 empty
    {"334444444", "334344444", "334344444"},  // 7x5 middle
    {"330333333", "331333333", "330333333"},  // 7x6 after 3, 3, 2, 4
    {"311111111", "311111111", "311111111"},  // 7x6 threat
    {"222222233", "222222222", "222222222"},  // 6x7 open
    {"45555555", "44555555", "44555555"},     // 9x7 open
    {"566665", "544445", "544445"},           // 10x10 open
};
constexpr unsigned long long recordedleaves = 7936062ull;
constexpr std::uint64_t recordedhash = 0x80c3954a83ab6fe8ull;

TEST(SearchFingerprint, MovesLeafTotalAndHashAreTheRecordedOnes) {
  fingerprint::Result r = fingerprint::run();
  const auto &all = fingerprint::positions();
  ASSERT_EQ(all.size(), recordedmoves.size());
  for (int i = 0; i < static_cast<int>(all.size()); ++i)
    for (int seed = 0; seed < static_cast<int>(fingerprint::seeds().size()); ++seed)
      EXPECT_EQ(fingerprint::moves(r, i, seed),
                recordedmoves[static_cast<std::size_t>(i)][static_cast<std::size_t>(seed)])
          << all[static_cast<std::size_t>(i)].name << ", seed " << seed;
  EXPECT_EQ(r.leaves, recordedleaves);
  EXPECT_EQ(r.hash, recordedhash);
  EXPECT_FALSE(tamlo_internal::gameinprogress);
  EXPECT_EQ(tamlo_internal::blocksheld, 0);
}

}  // namespace
