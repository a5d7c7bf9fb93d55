#include "world/ship.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "assets/asset_files.h"
#include "core/ids.h"
#include "core/rules.h"
#include "support/enter_mode.h"
#include "support/play_state.h"

namespace {

class ShipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::reset();
    loadTestClips(dir, {2, 5, 15});
    g.cursorX = 500;
    g.cursorY = 400;
  }
  void frame(headless::FrameInput in) {
    headless::queueInput(in);
    platform::pollInput();
    movePlayer(g, g.mode == Mode::Playing);
  }
  // Frames (0-based) in which a volley came out while the left button was
  // held for `held` frames and then let go for the rest of `total`.
  std::vector<int> volleyFrames(int held, int total) {
    std::vector<int> out;
    for (int i = 0; i < total; ++i) {
      std::size_t before = g.shotList.count();
      frame(buttons(i < held));
      if (g.shotList.count() != before) out.push_back(i);
    }
    return out;
  }

  TempProgramDir dir;
  GameState g = playingState();
};

TEST_F(ShipTest, PointerFollowsTheMouseWithinTheScreenEndsIncluded) {
  struct Case {
    int x, y, dx, dy, wantX, wantY;
  };
  for (Case c : {Case{10, 10, -20, -11, 0, 0}, Case{1000, 760, 50, 50, 1024, 768},
                 Case{1000, 760, 24, 8, 1024, 768}, Case{500, 400, 3, -4, 503, 396}}) {
    g.cursorX = c.x;
    g.cursorY = c.y;
    frame(pointer(c.dx, c.dy));
    EXPECT_EQ(g.cursorX, c.wantX);
    EXPECT_EQ(g.cursorY, c.wantY);
  }
}

TEST_F(ShipTest, VolleyTableBySpread) {
  using Points = std::vector<std::pair<int, int>>;
  struct Case {
    int spread;
    Points offsets;
  };
  const std::vector<Case> cases{
      {2, {{20, -24}, {20, 24}}},
      {3, {{20, -24}, {26, 0}, {20, 24}}},
      {4, {{20, -30}, {26, -10}, {26, 10}, {20, 30}}},
      {5, {{20, -30}, {26, -15}, {26, 0}, {26, 15}, {20, 30}}},
      {1, {}},
      {6, {}},
      {-2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spread);
    g.shotList.clear();
    g.fireCounter = 0;
    g.spread = c.spread;
    g.weapon = 50;
    headless::clearLog();
    frame(buttons(true));

    Points got;
    for (const Shot& s : g.shotList) {
      got.emplace_back(static_cast<int>(s.x) - 500, static_cast<int>(s.y) - 400);
      EXPECT_EQ(s.sprite, assets::fireStrip(5));
      EXPECT_FLOAT_EQ(s.velocity, 12.0f);
      EXPECT_FLOAT_EQ(s.heading, 0.0f);
      EXPECT_EQ(s.age, 0);
      EXPECT_EQ(s.fadeEnd, 5);
      EXPECT_FLOAT_EQ(s.power, 5.0f);
      EXPECT_EQ(s.hostile, 0);
    }
    EXPECT_EQ(got, c.offsets);
    EXPECT_EQ(clipsPlayed(), std::vector<int>{5}) << "the sound plays even for no shots";
  }
}

TEST_F(ShipTest, HoldingFiresOncePerCycleOfTheFireRate) {
  struct Case {
    int fireRate;
    std::vector<int> frames;
  };
  for (const Case& c : {Case{2, {0, 24, 48}}, Case{3, {0, 16, 32, 48}},
                        Case{4, {0, 12, 24, 36, 48}}, Case{1, {0, 48}}}) {
    SCOPED_TRACE(c.fireRate);
    g.fireRate = c.fireRate;
    g.fireCounter = 0;
    EXPECT_EQ(volleyFrames(60, 60), c.frames);
  }
}

TEST_F(ShipTest, TapRunsTheWholeCycleBeforeTheNextVolley) {
  // Tap, then hold from frame 5 on: the counter started by the tap has to come
  // round first, so the next volley waits for frame 24.
  std::vector<int> fired;
  for (int i = 0; i < 30; ++i) {
    std::size_t before = g.shotList.count();
    frame(buttons(i == 0 || i >= 5));
    if (g.shotList.count() != before) fired.push_back(i);
  }
  EXPECT_EQ(fired, (std::vector<int>{0, 24}));

  g.fireCounter = 0;
  volleyFrames(1, 7);
  EXPECT_EQ(g.fireCounter, 7) << "a released button keeps counting towards the wrap";
}

TEST_F(ShipTest, FireRateWithoutACycleLengthStillFiresAndNeverDividesByZero) {
  // Values only a damaged save can hold: a cycle of 0 frames counts as 1.
  for (int rate : {0, 49, 1000, -3}) {
    SCOPED_TRACE(rate);
    g.fireRate = rate;
    g.fireCounter = 0;
    EXPECT_EQ(volleyFrames(3, 5), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(g.fireCounter, 0);
  }
}

// A game restored with fire rate 1 counts up to 48; every return to the menu
// puts the rate back to 2 without touching the counter, so a counter already
// past 24 must still come round instead of leaving the gun dead in every
// later game.
TEST_F(ShipTest, ACounterPastAShortenedCycleStartsOverAtOnce) {
  struct Case {
    int heldAtRateOne;            // frames held at rate 1, the first one fires
    std::vector<int> afterwards;  // volley frames at rate 2, button held
  };
  const Case cases[] = {
      {20, {4, 28}},  // counter 20: it still meets 24 on its way
      {23, {1, 25}},  // counter 23: it meets 24 in the first frame
      {24, {1, 25}},  // counter 24: counted past 24 before the test
      {47, {1, 25}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heldAtRateOne);
    g.fireRate = 1;
    g.fireCounter = 0;
    volleyFrames(c.heldAtRateOne, c.heldAtRateOne);
    g.fireRate = 2;  // what every reset does
    EXPECT_EQ(volleyFrames(30, 30), c.afterwards);
  }
}

TEST_F(ShipTest, NoFiringAtWarpSpeedOrInTheMenuButTheCounterRuns) {
  struct Case {
    float speed;
    int inGame;
  };
  for (Case c : {Case{1.2f, 1}, Case{10.000002f, 1}, Case{1.0f, 0}}) {
    SCOPED_TRACE(c.speed);
    g.speed = c.speed;
    enterMode(g, c.inGame == 1 ? Mode::Playing : Mode::Menu);
    g.ringBomb = 1;
    g.fireCounter = 0;
    frame(buttons(true, true));
    EXPECT_TRUE(g.shotList.empty());
    EXPECT_EQ(g.ringBomb, 1);
    EXPECT_EQ(g.fireCounter, 1);
  }
  g.speed = 1.1999999f;
  startPlaying(g);
  g.fireCounter = 0;
  frame(buttons(true));
  EXPECT_EQ(g.shotList.count(), 2u);
}

TEST_F(ShipTest, RingBombFiresSeventyTwoShotsOnceWithoutSound) {
  g.ringBomb = 1;
  g.weapon = 150;
  frame(buttons(false, true));
  frame(buttons(false, true));

  ASSERT_EQ(g.shotList.count(), 72u);
  EXPECT_EQ(g.ringBomb, 0);
  EXPECT_TRUE(clipsPlayed().empty());
  int a = 0;
  for (const Shot& s : g.shotList) {
    float rad = static_cast<float>(a) * g.degToRad;
    EXPECT_FLOAT_EQ(s.heading, static_cast<float>(a));
    EXPECT_FLOAT_EQ(s.x, static_cast<float>(500 + roundi(std::cos(rad) * 24.0f)));
    EXPECT_FLOAT_EQ(s.y, static_cast<float>(400 + roundi(std::sin(rad) * 24.0f)));
    EXPECT_EQ(s.sprite, assets::fireStrip(15));
    EXPECT_FLOAT_EQ(s.power, 15.0f);
    a += 5;
  }
  EXPECT_FLOAT_EQ(g.shotList.front().x, 524.0f);
}

class DrawPlayerTest : public ShipTest {
 protected:
  void SetUp() override {
    ShipTest::SetUp();
    makeTestQuads({sprite::kShip, kind::kShieldBonus, kind::kRingBombBonus});
  }
};

TEST_F(DrawPlayerTest, ShipBlinksWhileInvulnerable) {
  struct Case {
    int invulnerability, spinAngle, opacity;
  };
  // sin(spinAngle * 20 degrees) * 50 + 150: 0 -> 150, 40 -> 182, 80 -> 199,
  // 120 -> 193, 180 -> 150, 200 -> 133.
  for (Case c : {Case{0, 2, 255}, Case{1, 0, 150}, Case{1, 2, 182}, Case{200, 4, 199},
                 Case{5, 6, 193}, Case{5, 9, 150}, Case{5, 10, 133}}) {
    SCOPED_TRACE(testing::Message() << c.invulnerability << " " << c.spinAngle);
    headless::clearLog();
    g.invulnerability = c.invulnerability;
    g.spinAngle = c.spinAngle;
    drawPlayer(g);
    std::vector<headless::LogEntry> ship = quadsDrawn(sprite::kShip);
    ASSERT_EQ(ship.size(), 1u);
    EXPECT_EQ(ship[0].opacity, c.opacity);
    EXPECT_EQ(ship[0].x, 468);
    EXPECT_EQ(ship[0].y, 368);
    EXPECT_EQ(ship[0].w, 64);
    EXPECT_EQ(ship[0].angle, 0);
  }
}

TEST_F(DrawPlayerTest, ShieldAndRingBombIconsOrbitInterleaved) {
  g.spinAngle = 0;
  drawPlayer(g);
  EXPECT_TRUE(quadsDrawn(kind::kShieldBonus).empty());
  EXPECT_TRUE(quadsDrawn(kind::kRingBombBonus).empty());

  g.shield = 1;
  g.ringBomb = 1;
  g.spinAngle = 30;
  headless::clearLog();
  drawPlayer(g);
  std::vector<headless::LogEntry> shield = quadsDrawn(kind::kShieldBonus);
  std::vector<headless::LogEntry> bomb = quadsDrawn(kind::kRingBombBonus);
  ASSERT_EQ(shield.size(), 6u);
  ASSERT_EQ(bomb.size(), 6u);
  // At spinAngle 30 the first shield icon stands at 30 degrees, the first
  // ring-bomb icon at 60.
  EXPECT_EQ(shield[0].x, 500 + 42 - 8);
  EXPECT_EQ(shield[0].y, 400 + 24 - 8);
  EXPECT_EQ(bomb[0].x, 500 + 24 - 8);
  EXPECT_EQ(bomb[0].y, 400 + 42 - 8);
  EXPECT_EQ(shield[3].x, 500 - 42 - 8);
  for (const auto& e : shield) {
    EXPECT_EQ(e.w, 16);
    EXPECT_EQ(e.angle, -30);
    EXPECT_EQ(e.opacity, 192);
  }
}

}  // namespace
