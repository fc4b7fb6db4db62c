// The seeded random source: reproducible sequences and the ends of its ranges.
#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "engine/core/Random.h"

namespace {

using engine::RandomSource;

// Drives RandomSource with fixed seeds, so each run draws the same numbers and a failure can be
// repeated. Equal seeds are compared draw by draw, integer ranges by the set of values they give,
// and float ranges by their lowest and highest draw.
TEST(RandomTest, SameSeedGivesTheSameSequence) {
  RandomSource a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const int x = a.Range(0, 1000);
    EXPECT_EQ(x, b.Range(0, 1000));
    // A single difference in the 100 rounds is enough, as two seeds may agree on some draws by
    // chance.
    differs |= x != c.Range(0, 1000);
    EXPECT_EQ(a.Range(-1.0f, 1.0f), b.Range(-1.0f, 1.0f));
    // The result is not needed; the draw keeps c in step with a and b, so that the seed is the
    // only difference.
    c.Range(-1.0f, 1.0f);
  }
  EXPECT_TRUE(differs);
  a.Seed(7);
  b.Seed(7);
  EXPECT_EQ(a.Value(), b.Value());
}

TEST(RandomTest, IntRangeExcludesTheUpperBound) {
  const struct { int lo, hi; } ranges[] = {{0, 3}, {-2, 2}, {10, 11}};
  RandomSource r(1);
  for (const auto& range : ranges) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(r.Range(range.lo, range.hi));
    EXPECT_EQ(*seen.begin(), range.lo);
    EXPECT_EQ(*seen.rbegin(), range.hi - 1);
    // With both ends already checked, the size shows that no value between them was left out: {-2,
    // 2} must give the four values -2 to 1.
    EXPECT_EQ(static_cast<int>(seen.size()), range.hi - range.lo);
  }
  // An empty or reversed range gives its lower argument, so Range(5, 2) is 5.
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 2), 5);
}

// The seeds are ones whose draws reach the generator's top (or bottom) value within the loop,
// where rounding could otherwise step past an end.
TEST(RandomTest, FloatRangeIncludesBothEndsAndNeverLeavesThem) {
  const struct {
    unsigned seed;
    float lo, hi;
  } cases[] = {
      {19699, -0.3f, 0.9f}, {19699, -1.7f, 4.9f}, {6566, -0.3f, 0.9f}, {3, 0, 1}, {3, 2.5f, 2.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "seed " << c.seed << " [" << c.lo << ", " << c.hi << "]");
    RandomSource r(c.seed);
    float lowest = c.hi, highest = c.lo;
    for (int i = 0; i < 5000; ++i) {
      const float v = r.Range(c.lo, c.hi);
      lowest = std::min(lowest, v);
      highest = std::max(highest, v);
    }
    EXPECT_GE(lowest, c.lo);
    EXPECT_LE(highest, c.hi);
  }
  RandomSource top(19699), bottom(6566);
  // Both start values lie strictly inside the range, so the exact comparisons below can pass only
  // if a draw hit the end itself.
  float highest = 0, lowest = 1;
  for (int i = 0; i < 5000; ++i) {
    highest = std::max(highest, top.Range(-0.3f, 0.9f));
    lowest = std::min(lowest, bottom.Range(-0.3f, 0.9f));
  }
  EXPECT_EQ(highest, 0.9f);
  EXPECT_EQ(lowest, -0.3f);
}

}  // namespace
