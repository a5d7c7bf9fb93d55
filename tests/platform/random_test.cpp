#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "core/rules.h"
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

// The same seed must draw the same numbers with every compiler and library:
// these come from an independent implementation of PCG32 with the same
// rejection rule. A change here changes every recorded replay.
TEST(Random, SeededDrawsArePinnedAcrossBuilds) {
  platform::seedRandom(2026);
  const std::vector<int> ranges = {1, 6, 99, 359, 1000, INT_MAX, INT_MAX - 1};
  std::vector<int> drawn;
  for (int pass = 0; pass < 2; ++pass)
    for (int n : ranges) drawn.push_back(platform::random(n));
  const std::vector<int> expected = {0, 3, 27, 18,  388, 1063690689, 1481106063,
                                     1, 3, 48, 172, 830, 1547355792, 860644179};
  EXPECT_EQ(drawn, expected);
}

TEST(Random, StateFollowsTheSeedAndEveryDraw) {
  headless::reset();
  EXPECT_EQ(platform::randomState(), 0x725ae23ed14fec5fu);  // seed 1
  platform::seedRandom(9);
  const std::uint64_t seeded = platform::randomState();
  platform::random(0);  // no choice, no draw
  EXPECT_EQ(platform::randomState(), seeded);
  platform::random(5);
  EXPECT_NE(platform::randomState(), seeded);
  platform::seedRandom(9);
  EXPECT_EQ(platform::randomState(), seeded);
}

// What is only drawn takes from a stream of its own, so the game's draws
// stay where they were whatever the pictures do; one seed still fixes both.
TEST(Random, TheVisualStreamIsSeededWithTheGameButDrawsApart) {
  auto draws = [](int (*from)(int)) {
    std::vector<int> v;
    for (int i = 0; i < 20; ++i) v.push_back(from(1000));
    return v;
  };
  platform::seedRandom(77);
  const std::uint64_t game = platform::randomState();
  const std::vector<int> visual = draws(platform::visualRandom);
  EXPECT_EQ(platform::randomState(), game) << "visual draws left the game stream alone";
  EXPECT_NE(draws(platform::random), visual) << "two streams, not one twice";

  platform::seedRandom(77);
  const std::uint64_t visualSeeded = platform::visualRandomState();
  platform::random(1000);
  EXPECT_EQ(platform::visualRandomState(), visualSeeded)
      << "game draws left the visual stream alone";
  EXPECT_EQ(draws(platform::visualRandom), visual) << "the same seed, the same shimmer";

  platform::seedRandom(78);
  EXPECT_NE(draws(platform::visualRandom), visual);
}

// Also in the release build the tests run: a stray draw is counted, not
// left to an assert that the build compiles out. The count is put back at
// the end, or the check every test program carries would fail this test.
TEST(Random, AGameDrawInsideADrawStepIsCountedInEveryBuild) {
  platform::seedRandom(5);
  const int before = DrawingOnly::strayDraws();
  {
    DrawingOnly drawing;
    EXPECT_GE(visualR(5), 0);
    EXPECT_EQ(DrawingOnly::strayDraws(), before) << "the visual stream is free to draw";
    R(5);
  }
  EXPECT_EQ(DrawingOnly::strayDraws(), before + 1);
  R(5);
  EXPECT_EQ(DrawingOnly::strayDraws(), before + 1) << "outside a draw step a game draw is fine";
  DrawingOnly::strayDraws() = before;
}

}  // namespace
