#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/platform.h"

namespace {

TEST(Random, CoversExactlyZeroToNInclusive) {
  platform::seedRandom(12345);
  for (int n : {1, 2, 5, 30}) {
    std::set<int> seen;
    for (int i = 0; i < 200 * (n + 1); ++i) seen.insert(platform::random(n));
    std::set<int> all;
    for (int v = 0; v <= n; ++v) all.insert(v);
    EXPECT_EQ(seen, all) << "n = " << n;
  }
}

TEST(Random, NoChoiceGivesZero) {
  for (int n : {0, -1, INT_MIN}) EXPECT_EQ(platform::random(n), 0) << "n = " << n;
  for (int i = 0; i < 100; ++i) EXPECT_GE(platform::random(INT_MAX), 0);
}

TEST(Random, ASeedRepeatsItsSequenceAndResetSeedsOne) {
  auto draw = [] {
    std::vector<int> v;
    for (int i = 0; i < 20; ++i) v.push_back(platform::random(1000));
    return v;
  };
  platform::seedRandom(1);
  std::vector<int> fromOne = draw();
  platform::seedRandom(2);
  EXPECT_NE(draw(), fromOne);
  headless::reset();
  EXPECT_EQ(draw(), fromOne);
}

}  // namespace
