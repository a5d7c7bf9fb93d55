// Second look at the shot pass: the random draws of a destruction come in the
// order they are written down, one per use, and the game-over test of the
// hostile-shot walk runs for every shot, touching or not.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/rules.h"
#include "core/spawn.h"
#include "support/play_state.h"
#include "world/shots.h"

namespace {

constexpr std::uint32_t kSeed = 20261218;

class ShotDrawsTest : public ::testing::Test {
 protected:
  void SetUp() override { headless::reset(); }
  // What the generator gives after kSeed, without disturbing the test's own
  // run (the test seeds again before it starts).
  static std::vector<int> drawsAfterSeed(const std::vector<int>& ranges) {
    platform::seedRandom(kSeed);
    std::vector<int> out;
    for (int n : ranges) out.push_back(R(n));
    platform::seedRandom(kSeed);
    return out;
  }

  TempProgramDir dir;
  GameState g = playingState();
};

TEST_F(ShotDrawsTest, AsteroidPiecesDrawSpeedHeadingRotationSpinInTurnThenTheShotFades) {
  g.weapon = 150;
  AddObject(g, 2131, 54, 1, 500, 400, 0, 180, 0, 0, 0, 255, 12);
  AddShot(g, 3150, 500, 400, 12, 0, 0, 5, 15, 0);
  std::vector<int> d = drawsAfterSeed({10, 359, 359, 8, 10, 359, 359, 8, 1});
  updateShots(g);

  std::vector<WorldObject> o{g.objectList.begin(), g.objectList.end()};
  ASSERT_EQ(o.size(), 3u);
  for (std::size_t piece = 0; piece < 2; ++piece) {
    SCOPED_TRACE(piece);
    const WorldObject& p = o[piece + 1];
    const int* draw = &d[piece * 4];
    EXPECT_FLOAT_EQ(p.velocity, static_cast<float>(20 + draw[0]));
    EXPECT_FLOAT_EQ(p.heading, static_cast<float>(draw[1]));
    EXPECT_FLOAT_EQ(p.rotation, static_cast<float>(draw[2]));
    EXPECT_FLOAT_EQ(p.spin, static_cast<float>(2 + draw[3]));
  }
  // The spent shot takes its fading chance after the split's eight draws.
  ASSERT_EQ(g.shotList.count(), 1u);
  const Shot& spent = g.shotList.front();
  EXPECT_EQ(spent.age, d[8] == 0 ? 2 : 1);
  EXPECT_EQ(spent.sprite, d[8] == 0 ? 3151 : 3150);
}

TEST_F(ShotDrawsTest, ShrapnelHeadingsFollowTheDrawsInListOrder) {
  AddObject(g, 2061, 33, 1, 500, 400, 0, 180, 0, 0, 0, 255, 4);
  AddShot(g, 3020, 500, 400, 12, 0, 0, 5, 2, 0);
  std::vector<int> d = drawsAfterSeed({359, 359, 359, 359, 359, 359, 359, 359, 359, 1});
  updateShots(g);

  std::vector<Shot> s{g.shotList.begin(), g.shotList.end()};
  ASSERT_EQ(s.size(), 10u) << "the spent shot, then nine pieces behind it";
  EXPECT_EQ(s[0].age, d[9] == 0 ? 2 : 1);
  for (std::size_t i = 1; i < s.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s[i].sprite, 4060);
    EXPECT_FLOAT_EQ(s[i].heading, static_cast<float>(d[i - 1]));
    float rad = s[i].heading * g.degToRad;
    EXPECT_FLOAT_EQ(s[i].x, static_cast<float>(roundi(500.0f + std::cos(rad) * 35.0f)));
    EXPECT_FLOAT_EQ(s[i].y, static_cast<float>(roundi(400.0f + std::sin(rad) * 35.0f)));
  }
}

// A game continued from a save made during name entry comes back with its
// weapon below 1. The object walk ends it only on a contact; the shot walk
// ends it after any shot at all.
TEST(ShipContactsGameOver, ShotWalkEndsAGameWithoutArmourEvenWithoutAContact) {
  struct Case {
    const char* name;
    bool farObject;
    int shotAge;  // -1: no shot
    int gameOver;
  };
  const Case cases[] = {
      {"nothing near or far", false, -1, 0},
      {"a far object only", true, -1, 0},
      {"a far flying shot", false, 0, 1},
      {"a far trail piece", false, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    headless::reset();
    GameState g = playingState();
    g.weapon = 0;
    g.cursorX = 500;
    g.cursorY = 400;
    if (c.farObject) AddObject(g, 2011, 40, 6, 100, 100, 0, 180, 0, 0, 0, 255, 2);
    if (c.shotAge >= 0) AddShot(g, 3020, 100, 100, 12, 0, c.shotAge, 5, 2, 0);
    checkShipContacts(g);
    EXPECT_EQ(g.gameOverPhase, c.gameOver);
    EXPECT_EQ(g.weapon, 0);
  }
}

}  // namespace
