// Second look at the object pass: which height each step works from when an
// object wobbles, the aimer's side test on a fractional x, and the order in
// which launches, ejections and debris draw their random numbers.
#include <gtest/gtest.h>

#include <vector>

#include "core/game_state.h"
#include "core/rules.h"
#include "core/spawn.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "support/world_state.h"
#include "world/objects.h"

namespace {

// A standing object: only the step under test moves it.
WorldObject& place(GameState& g, int kind, float x, float y, float size = 48) {
  WorldObject& o = AddObject(g, kind, 0, 10, 0, 0, 0, 180, 0, 0, 0, 255, 5);
  o.x = x;
  o.y = y;
  o.size = size;
  return o;
}

// At spinAngle 150 an object at y 300 swings to its lowest point:
// wobbleY = 300 + sin(450) * 40 = 340.
constexpr int kPhase = 150;
constexpr float kY = 300;
constexpr int kWobble = 40;

GameState swinging() {
  GameState g = worldState();
  g.spinAngle = kPhase;
  g.soundOn = 0;
  // The ship on the object's centre: homing kinds hold their course.
  g.cursorX = 500;
  g.cursorY = static_cast<int>(kY);
  return g;
}

TEST(ReviewWobble, GunsFireFromTheSwingingHeightHomingShipsFromTheCentre) {
  struct Case {
    int kind, chance;
    float heading;
    std::vector<int> shotYs;
  };
  const Case cases[] = {
      {2021, 100, 180, {340}},
      {2031, 200, 180, {324, 356}},  // both chances must come up: seeded below
      {2081, 100, 90, {326}},        // 300 + sin(90) * 26 from the plain y
      {2111, 300, 90, {326, 326, 326}},
  };
  for (const Case& c : cases) {
    GameState g = swinging();
    WorldObject& o = place(g, c.kind, 500, kY);
    o.wobble = kWobble;
    o.heading = c.heading;
    // Find a seed whose every chance draw of this frame is 0.
    for (std::uint32_t seed = 1;; ++seed) {
      platform::seedRandom(seed);
      bool all = true;
      for (std::size_t i = 0; i < (c.kind == 2031 ? 2u : 1u); ++i)
        all = all && platform::random(c.chance) == 0;
      if (all) {
        platform::seedRandom(seed);
        break;
      }
    }
    updateObjects(g);
    std::vector<int> ys;
    for (const Shot& s : g.shotList) ys.push_back(static_cast<int>(s.y));
    EXPECT_EQ(ys, c.shotYs) << c.kind;
  }
}

TEST(ReviewWobble, DodgingHomingAndRemovalGoByThePlainHeight) {
  // The watch box and the above/below test both use the plain y (300),
  // not the swinging one (340).
  struct Case {
    float shotY, dy;
  };
  const Case cases[] = {
      {260, 3},   // above the centre, outside a box around the swinging height
      {330, -3},  // below the centre though above the swinging height
      {380, 0},   // inside a box around the swinging height only
  };
  for (const Case& c : cases) {
    GameState g = swinging();
    WorldObject& o = place(g, 2091, 500, kY);
    o.wobble = kWobble;
    o.alpha = 200;  // dying: no fire to get in the way
    g.particleDensity = 0;
    AddShot(g, 3020, 450, 0, 12, 0, 0, 5, 2, 0).y = c.shotY;
    updateObjects(g);
    EXPECT_FLOAT_EQ(o.y, kY + c.dy) << c.shotY;
  }
  // The ship level with the swinging height, 100 px ahead: the bearing
  // from the centre is atan(40 / 100) = 22 degrees, not 0.
  {
    GameState g = swinging();
    g.cursorX = 600;
    g.cursorY = 340;
    WorldObject& o = place(g, 2071, 500, kY, 24);
    o.wobble = kWobble;
    o.heading = 0;
    updateObjects(g);
    EXPECT_NEAR(o.heading, std::sqrt(22.0f) / 6, 1e-5);
  }
  // Swinging 40 px above the top bound does not remove an object whose
  // centre is still inside it.
  {
    GameState g = worldState();
    g.spinAngle = 9;  // sin(9 - 99) = -1
    WorldObject& o = place(g, 2011, 500, -99);
    o.wobble = kWobble;
    updateObjects(g);
    EXPECT_EQ(g.objectList.count(), 1u);
  }
}

TEST(ReviewWobble, DebrisStartsInTheSquareAroundTheSwingingHeight) {
  GameState g = swinging();
  WorldObject& o = place(g, 2021, 500, kY, 20);
  o.wobble = kWobble;
  o.alpha = 250;
  updateObjects(g);
  ASSERT_EQ(g.particleList.count(), 20u);
  for (const Particle& p : g.particleList) {
    EXPECT_GE(p.y, 330);
    EXPECT_LE(p.y, 350);
  }
}

TEST(ReviewAimer, TheSideTestUsesTheRoundedX) {
  struct Case {
    float x;
    int cursorX;
    bool fires;
  };
  const Case cases[] = {
      {500.4f, 500, false},  // rounds to 500: level with the ship
      {500.6f, 500, true},   // rounds to 501: the ship is on the left
      {499.5f, 499, true},   // a half rounds to the even 500
      {498.5f, 498, false},  // and here to the even 498
  };
  for (const Case& c : cases) {
    GameState g = worldState();
    g.soundOn = 0;
    g.cursorX = c.cursorX;
    g.cursorY = 200;
    place(g, 2051, c.x, 400);
    seedFirstDraw(200, true);
    updateObjects(g);
    EXPECT_EQ(g.shotList.count(), c.fires ? 1u : 0u) << c.x;
  }
}

// The generator replayed in the order the values are meant to be drawn.
int draw(int n) { return platform::random(n); }

TEST(ReviewDrawOrder, CarrierDrawsTheSpeedBeforeTheCourse) {
  GameState g = worldState();
  g.spinAngle = 0;
  place(g, 2101, 500, 300, 128);
  platform::seedRandom(77);
  int velocity = 20 + draw(30);
  int heading = draw(359);
  platform::seedRandom(77);
  updateObjects(g);
  ASSERT_EQ(g.objectList.count(), 2u);
  const WorldObject& ship = *std::next(g.objectList.begin());
  EXPECT_EQ(ship.velocity, static_cast<float>(velocity));
  // It already flew one step along that course and now faces it.
  EXPECT_EQ(ship.rotation, static_cast<float>(heading));
}

TEST(ReviewDrawOrder, EjectedAsteroidDrawsSpeedRotationThenSpin) {
  GameState g = worldState();
  g.cursorX = 100;
  g.cursorY = 400;
  place(g, 2131, 500, 400, 54);
  std::uint32_t seed = seedFirstDraw(300, true);
  draw(300);
  int velocity = 40 + draw(10);
  int rotation = draw(359);
  int spin = 2 + draw(8);
  platform::seedRandom(seed);
  updateObjects(g);
  ASSERT_EQ(g.objectList.count(), 2u);
  const WorldObject& small = g.objectList.back();
  EXPECT_EQ(small.velocity, static_cast<float>(velocity));
  EXPECT_EQ(small.rotation, static_cast<float>(rotation));
  EXPECT_EQ(small.spin, static_cast<float>(spin));
}

TEST(ReviewDrawOrder, DebrisDrawsSizePlaceSpeedAngleThenOpacity) {
  GameState g = worldState();
  place(g, 2041, 500.5f, 400, 33).alpha = 250;  // 33 particles, half-pixel corner
  platform::seedRandom(31);
  std::vector<Particle> expected;
  for (int i = 0; i < 33; ++i) {
    Particle p;
    p.sprite = 31;
    p.size = static_cast<float>(7 + draw(13));
    p.x = static_cast<float>(roundi(484.0f + static_cast<float>(draw(33))));
    p.y = static_cast<float>(roundi(383.5f + static_cast<float>(draw(33))));
    p.velocity = static_cast<float>(draw(30));
    p.angle = static_cast<float>(draw(359));
    p.alpha = 150 + draw(100);
    expected.push_back(p);
  }
  platform::seedRandom(31);
  updateObjects(g);
  ASSERT_EQ(g.particleList.count(), expected.size());
  std::size_t i = 0;
  for (const Particle& p : g.particleList) {
    const Particle& e = expected[i++];
    EXPECT_EQ(p.sprite, e.sprite) << i;
    EXPECT_EQ(p.size, e.size) << i;
    EXPECT_EQ(p.x, e.x) << i;
    EXPECT_EQ(p.y, e.y) << i;
    EXPECT_EQ(p.velocity, e.velocity) << i;
    EXPECT_EQ(p.angle, e.angle) << i;
    EXPECT_EQ(p.alpha, e.alpha) << i;
  }
}

}  // namespace
