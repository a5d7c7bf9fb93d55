/*
 * Checks the background stars from their birth to their drawing. spawnStars makes a number of
 * attempts that follows the flight speed and puts new stars beyond the right edge, updateStars
 * moves them left and drops them, and drawStars turns them into quads that are read from the
 * headless log. Spawning draws on the game's seeded generator, so tests that depend on chance fix
 * the seed, while drawing must leave that generator alone.
 */
#include "world/stars.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/ids.h"
#include "core/spawn.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "support/enter_mode.h"
#include "support/world_state.h"

namespace {

// Star picture n of 1..9.
constexpr int star(int n) { return sprite::kFirstStar + n - 1; }
// Numbers either side of the star and nebula pictures, none of them a picture.
constexpr int kNoStars[] = {star(0), star(10), star(11), sprite::kNebula - 1};

// Density and kind are written after startPlaying, so they hold whatever that call puts there.
GameState playingWith(const std::string& density, int starKind = 1) {
  GameState g = worldValues();
  startPlaying(g);
  g.starDensity = density;
  g.starKind = starKind;
  return g;
}

TEST(StarSpawn, AttemptsFollowTheRoundedSpeedButAtLeastOne) {
  struct Case {
    float speed;
    std::size_t attempts;
  };
  // Density "0" lets every attempt succeed, so the star count equals the attempts. Halves round to
  // even (2.5 gives 2, 3.5 gives 4), anything below 1 counts as 1, and 1e9 is cut to 100.
  const Case cases[] = {{1.0f, 1},       {2.5f, 2}, {3.5f, 4},  {10.000002f, 10},
                        {0.9000002f, 1}, {0.0f, 1}, {-3.0f, 1}, {1e9f, 100}};
  for (const Case& c : cases) {
    GameState g = playingWith("0");
    g.speed = c.speed;
    spawnStars(g, g.mode != Mode::Menu);
    EXPECT_EQ(g.starList.count(), c.attempts) << c.speed;
  }
}

TEST(StarSpawn, DensityDigitIsTheOddsOfEachAttempt) {
  // The attempt's first draw decides: a star comes exactly for the seeds
  // whose first R(n) is 0.
  struct Case {
    std::string density;
    int n;
  };
  // The odds are the character's distance from '0', taken as a byte: a space is 32 - 48 = -16,
  // which becomes 240.
  const Case cases[] = {{"0", 0}, {"", 0}, {"3", 3}, {"9", 9}, {" ", 240}};
  for (const Case& c : cases) {
    int stars = 0;
    for (std::uint32_t seed = 1; seed <= 3000; ++seed) {
      GameState g = playingWith(c.density);
      platform::seedRandom(seed);
      // Looks at the first draw in advance; seeding again afterwards makes spawnStars meet the
      // same one.
      bool expected = platform::random(c.n) == 0;
      platform::seedRandom(seed);
      spawnStars(g, g.mode != Mode::Menu);
      ASSERT_EQ(g.starList.count(), expected ? 1u : 0u) << '"' << c.density << "\" seed " << seed;
      stars += expected;
    }
    // Without a single star the comparison above would prove little; even odds of 240 give some in
    // 3000 seeds.
    EXPECT_GT(stars, 0) << '"' << c.density << '"';
  }
}

TEST(StarSpawn, PicturesFollowTheStarKindInPlayAndAreMixedInTheMenu) {
  struct Case {
    int inGame, starKind;
    std::set<int> sprites;
  };
  // In play, kind k picks star(k + 1) or star(k + 2). Kind 7 reaches the last picture, 9. Kind 8
  // would need a tenth, and then nothing is added, not even star(9).
  const Case cases[] = {
      {1, 0, {star(1), star(2)}},  // warp flight
      {1, 3, {star(4), star(5)}},
      {1, 7, {star(8), star(9)}},
      {1, 8, {}},  // no picture for these: nothing comes
      {1, -1, {}},
      {0, 5, {star(1), star(2), star(3), star(4), star(5), star(6), star(7)}},
  };
  for (const Case& c : cases) {
    GameState g = playingWith("0", c.starKind);
    enterMode(g, c.inGame == 1 ? Mode::Playing : Mode::Menu);
    platform::seedRandom(8);
    for (int frame = 0; frame < 400; ++frame) spawnStars(g, g.mode != Mode::Menu);
    std::set<int> sprites;
    for (const Star& s : g.starList) {
      sprites.insert(s.sprite);
      // New stars begin 50 to 250 pixels beyond the right edge at 1024, so they come into view by
      // scrolling.
      EXPECT_GE(s.x, 1074);
      EXPECT_LE(s.x, 1274);
      EXPECT_GE(s.y, 0);
      EXPECT_LE(s.y, 768);
      EXPECT_GE(s.depth, 20);
      EXPECT_LE(s.depth, 60);
    }
    EXPECT_EQ(sprites, c.sprites) << "inGame " << c.inGame << " kind " << c.starKind;
  }
}

TEST(StarSpawn, MenuAddsAStarOnHalfTheAttempts) {
  GameState g = worldState();
  returnToMenu(g);
  g.starDensity = "0";  // not read in the menu
  platform::seedRandom(21);
  // Half of 4000 is 2000. If the density "0" were read here, all 4000 attempts would succeed.
  for (int frame = 0; frame < 4000; ++frame) spawnStars(g, g.mode != Mode::Menu);
  EXPECT_GT(g.starList.count(), 1800u);
  EXPECT_LT(g.starList.count(), 2200u);
}

TEST(StarUpdate, ScrollsByDepthAndSpeedAndLeavesPastMinusTen) {
  struct Case {
    int sprite;
    float x, depth, speed;
    bool stays;
    float after;
  };
  // A step is depth / 10 * speed: depth 40 at speed 10 goes from 500 to 460. The limit itself
  // still stays: -8 - 2 = -10 is kept, -9 - 2 = -11 is not. The nebula obeys the same limit in
  // spite of its width.
  const Case cases[] = {
      {star(3), 500, 40, 1, true, 496},         {star(3), 500, 40, 10, true, 460},
      {sprite::kNebula, 500, 25, 2, true, 495}, {star(3), -8, 20, 1, true, -10},
      {star(3), -9, 20, 1, false, 0},           {sprite::kNebula, -9, 60, 1, false, 0},
  };
  for (const Case& c : cases) {
    GameState g = worldState();
    g.speed = c.speed;
    AddStar(g, c.sprite, 0, 300, 0);
    g.starList.front().x = c.x;
    g.starList.front().depth = c.depth;
    updateStars(g);
    ASSERT_EQ(g.starList.count(), c.stays ? 1u : 0u) << c.x;
    if (c.stays) {
      EXPECT_FLOAT_EQ(g.starList.front().x, c.after);
    }
  }
}

std::vector<headless::LogEntry> drawn(const GameState& g) {
  // Quads are made for numbers that drawStars must skip as well, so that drawing one of them would
  // show in the log.
  makeQuads({star(0), star(1), star(4), star(9), star(10), star(11), sprite::kNebula - 1,
             sprite::kNebula});
  headless::clearLog();
  drawStars(g);
  return headless::entries(headless::Kind::Quad);
}

TEST(StarDrawing, StarsAreDepthOverTenWideAtHalfOpacity) {
  struct Case {
    int depth, edge, corner;
  };
  // Star at (100, 200): the corner sits depth / 20 up and left of it.
  const Case cases[] = {{25, 2, 99}, {35, 4, 98}, {20, 2, 99}, {60, 6, 97}};
  // The edge rounds halves to even: depth 25 gives 2.5, so 2, and 35 gives 3.5, so 4. The corners
  // are 100 - 1.25 = 98.75, so 99, and 100 - 1.75 = 98.25, so 98.
  for (const Case& c : cases) {
    GameState g = worldState();
    AddStar(g, star(4), 100, 200, c.depth);
    std::vector<headless::LogEntry> quads = drawn(g);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].number, star(4));
    EXPECT_EQ(quads[0].w, c.edge) << c.depth;
    EXPECT_EQ(quads[0].h, c.edge) << c.depth;
    EXPECT_EQ(quads[0].x, c.corner) << c.depth;
    EXPECT_EQ(quads[0].y, c.corner + 100) << c.depth;
    EXPECT_EQ(quads[0].opacity, 128);
    EXPECT_EQ(quads[0].angle, 0);
  }
}

TEST(StarDrawing, NebulaFlickersWithAFreshOpacityEveryFrame) {
  GameState g = worldState();
  AddStar(g, sprite::kNebula, 500, 400, 30);
  platform::seedRandom(6);
  // Kept for the last check: if drawing used this generator, the number of frames drawn would
  // change what the game draws next.
  const std::uint64_t game = platform::randomState();
  std::set<int> opacities;
  for (int frame = 0; frame < 1000; ++frame) {
    std::vector<headless::LogEntry> quads = drawn(g);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].w, 120);
    EXPECT_EQ(quads[0].h, 120);
    EXPECT_EQ(quads[0].x, 440);
    EXPECT_EQ(quads[0].y, 340);
    opacities.insert(quads[0].opacity);
  }
  // A thousand frames are enough to meet both ends of the range 100..156.
  EXPECT_EQ(*opacities.begin(), 100);
  EXPECT_EQ(*opacities.rbegin(), 156);
  EXPECT_EQ(platform::randomState(), game) << "the shimmer is the visual stream's";
}

TEST(StarDrawing, NumbersWithoutAStarPictureDrawNothing) {
  GameState g = worldState();
  for (int sprite : kNoStars) AddStar(g, sprite, 100, 100, 30);
  EXPECT_TRUE(drawn(g).empty());
}

}  // namespace
