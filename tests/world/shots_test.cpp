/*
 * Exercises the per-frame walk over the shots and the walk that settles what touches the ship. A
 * test puts objects and shots into a GameState by hand, calls updateShots, drawShots or
 * checkShipContacts, and reads back the lists, the counters and the headless log of sounds and
 * quads. Damage by the player's fire comes from g.weapon, which also serves as the ship's armour,
 * so many cases set it first. Where random numbers matter, the generator is seeded twice: once to
 * record the expected draws and again so that the tested call meets the same ones.
 */
#include "world/shots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "assets/asset_files.h"
#include "core/ids.h"
#include "core/rules.h"
#include "core/spawn.h"
#include "support/enter_mode.h"
#include "support/frame_runner.h"
#include "support/play_state.h"

namespace {

// The player's fire at the weapon a game starts with.
constexpr int kPlayerShot = assets::fireStrip(2);

// Gives a test one game in play, with the headless platform reset and the explosion clip loaded. g
// is built before SetUp runs; loops that need a clean start for each case assign a new
// playingState() to it, so that no shots, objects or points carry over.
class ShotsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::reset();
    loadTestClips(dir, {clip::kExplosion});
  }
  // A still, intact object (no wobble unless asked for).
  WorldObject& object(int kind, int size, int energy, int x, int y, int score = 5) {
    return standingObject(g, kind, size, energy, x, y, score);
  }
  // After the position come velocity 12, heading 0, age 0, fade end 5, power 2 and hostile 0. Age
  // 0 marks a shot that is flying and can hit; from 1 on it is a fading piece.
  Shot& playerShot(int x, int y) { return AddShot(g, kPlayerShot, x, y, 12, 0, 0, 5, 2, 0); }
  // A copy in list order, so a test can index it; later calls to updateShots do not show in it.
  std::vector<Shot> shots() const { return {g.shotList.begin(), g.shotList.end()}; }
  std::vector<WorldObject> objects() const { return {g.objectList.begin(), g.objectList.end()}; }

  // What the generator gives after kSeed, without disturbing the test's own
  // run (the test seeds again before it starts).
  static constexpr std::uint32_t kSeed = 20261218;
  // The ranges have to be given in the order in which the tested call will draw them, and nothing
  // may draw between this call and that one. An extra, missing or reordered draw in the shot code
  // shifts the values after it, and the comparison no longer fits.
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

TEST_F(ShotsTest, OneShotDamagesEveryObjectItLiesInAndIsSpentOnce) {
  // Damage is a tenth of g.weapon: 30 takes 3, so both objects go from 10 to 7. Their spans
  // 480..520 and 486..534 both contain x 505, and the hit on the first does not stop the shot from
  // damaging the second.
  g.weapon = 30;
  object(kind::kAsteroid, 40, 10, 500, 400);
  object(kind::kSingleGun, 48, 10, 510, 400);
  playerShot(505, 400).power = 1;  // damage follows the weapon, not the shot
  updateShots(g);

  for (const WorldObject& o : objects()) EXPECT_EQ(o.energy, 7);
  ASSERT_EQ(g.shotList.count(), 1u) << "a spent shot leaves no trail";
  // The hit sets the age to 1, and a random fading step in the same call may already have raised
  // it to 2, so the exact value is left open.
  EXPECT_GE(g.shotList.front().age, 1);
  EXPECT_FLOAT_EQ(g.shotList.front().x, 505.0f) << "a spent shot stays where it hit";
}

TEST_F(ShotsTest, HitLeavingNoEnergyDestroysWithScorePopupAndSound) {
  struct Case {
    int energy;
    bool destroyed;
  };
  // The starting weapon of 20 takes 2: energy 2 ends at 0 and energy 1 at -1, and both destroy,
  // while 3 keeps 1 and lives on.
  for (Case c : {Case{2, true}, Case{1, true}, Case{3, false}}) {
    SCOPED_TRACE(c.energy);
    g = playingState();
    headless::clearLog();
    object(kind::kAsteroid, 40, c.energy, 500, 400, 7);
    playerShot(500, 400);
    updateShots(g);

    const WorldObject& o = g.objectList.front();
    // A destroyed object stays in the list; alpha 250 marks it as dying, 255 as intact.
    EXPECT_EQ(o.alpha, c.destroyed ? 250 : 255);
    EXPECT_EQ(g.points, c.destroyed ? 7 : 0);
    EXPECT_EQ(g.popupList.count(), c.destroyed ? 1u : 0u);
    EXPECT_EQ(clipsPlayed(), c.destroyed ? std::vector<int>{clip::kExplosion} : std::vector<int>{});
    if (c.destroyed) {
      const ScorePopup& p = g.popupList.front();
      EXPECT_EQ(p.value, 7);
      EXPECT_FLOAT_EQ(p.x, 480.0f);
      EXPECT_FLOAT_EQ(p.y, 400.0f);
      EXPECT_EQ(p.alpha, 250);
    }
  }
}

TEST_F(ShotsTest, HitSquareIsStrictAndFollowsTheWobble) {
  // An object of size 40 at (500, 400) spans 480..520 on both axes.
  struct Case {
    int x, y;
    bool hit;
  };
  // Half of 40 is 20, and the distance has to be below that on both axes: (519, 419) is 19 off and
  // hits, 520 or 420 is exactly 20 off and misses. The test comes before the move, or the shot at
  // 519 would already be at 531.
  for (Case c : {Case{481, 400, true}, Case{480, 400, false}, Case{519, 419, true},
                 Case{520, 400, false}, Case{500, 380, false}, Case{500, 420, false}}) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    g = playingState();
    object(kind::kAsteroid, 40, 10, 500, 400);
    playerShot(c.x, c.y);
    updateShots(g);
    EXPECT_EQ(g.objectList.front().energy, c.hit ? 8 : 10);
  }

  // spinAngle 90 with y 0 puts the wobbling object 30 pixels lower.
  g = playingState();
  g.spinAngle = 90;
  // The height is y + sin(spinAngle + y) * wobble with the angle in degrees, here 0 + 1 * 30, so
  // the square spans 20..40. The shot at y 1 lies in the plain square -10..10 and would take
  // another 2 if the wobble were left out.
  WorldObject& w = object(kind::kSingleGun, 20, 10, 500, 0);
  w.wobble = 30;
  playerShot(500, 1);
  playerShot(500, 30);
  updateShots(g);
  EXPECT_EQ(g.objectList.front().energy, 8) << "only the shot at the wobbled height hits";
}

TEST_F(ShotsTest, OnlyPlayerShotsAndShrapnelHitObjects) {
  // At weapon 50 a player shot takes 5, shrapnel always 2, other hostile
  // shots nothing.
  struct Case {
    int sprite, hostile, energyAfter;
  };
  // All four shots are given power 2, so the 5 taken by the player's shot must come from the
  // weapon, 50 / 10.
  for (Case c : {Case{kPlayerShot, 0, 5}, Case{sprite::kShrapnel, 1, 8},
                 Case{sprite::kGunShot, 1, 10}, Case{sprite::kRingShot, 1, 10}}) {
    SCOPED_TRACE(c.sprite);
    g = playingState();
    g.weapon = 50;
    object(kind::kAsteroid, 40, 10, 500, 400);
    AddShot(g, c.sprite, 500, 400, 8, 0, 0, 5, 2, c.hostile);
    updateShots(g);
    EXPECT_EQ(g.objectList.front().energy, c.energyAfter);
  }
}

TEST_F(ShotsTest, FadingPiecesAndDyingObjectsAreNeverHit) {
  object(kind::kAsteroid, 40, 10, 500, 400).alpha = 250;
  object(kind::kAsteroid, 40, 10, 500, 400);
  // Lies on the same spot as the flying shot but has age 1. If it counted, the second object would
  // end at 6 instead of 8.
  AddShot(g, kPlayerShot + 1, 500, 400, 12, 0, 1, 5, 2, 0);
  playerShot(500, 400);
  updateShots(g);
  std::vector<WorldObject> o = objects();
  EXPECT_EQ(o[0].energy, 10);
  EXPECT_EQ(o[1].energy, 8) << "only the flying shot hit, once";
}

TEST_F(ShotsTest, MineBurstsIntoShrapnelJustOutsideItsBody) {
  WorldObject& mine = object(kind::kMine, 33, 1, 500, 400);
  mine.wobble = 50;  // the burst starts from the plain y, not the wobbled one
  g.spinAngle = 90;
  // Hit it at its wobbled height, which lies clear of its plain y.
  float wy = 400 + std::sin((90.0f + 400.0f) * g.degToRad) * 50.0f;
  // sin(490 degrees) is about 0.77, so the body hangs some 38 pixels lower and covers about
  // 422..455. The plain square ends at 416.5, so a hit test without the wobble would miss.
  playerShot(500, static_cast<int>(std::lround(wy)));
  updateShots(g);

  int shrapnel = 0;
  for (const Shot& s : shots()) {
    if (s.sprite != sprite::kShrapnel) continue;
    ++shrapnel;
    EXPECT_EQ(s.hostile, 1);
    EXPECT_EQ(s.age, 0);
    EXPECT_FLOAT_EQ(s.power, 2.0f);
    EXPECT_FLOAT_EQ(s.velocity, 8.0f);
    // The radius is the size plus 2, so 35 for 33. Positions are rounded to whole pixels, hence
    // the tolerance. The pieces have not flown yet: one born during the walk does not make its
    // first step of 8 pixels in the same call.
    EXPECT_NEAR(std::hypot(s.x - 500.0f, s.y - 400.0f), 35.0f, 1.0f);
    float rad = s.heading * g.degToRad;
    EXPECT_NEAR(s.x, 500.0f + std::cos(rad) * 35.0f, 0.5f);
  }
  EXPECT_EQ(shrapnel, 9) << "a mine of size 33 gives ceil(33 / 4) pieces";
}

TEST_F(ShotsTest, ShrapnelHeadingsFollowTheDrawsInListOrder) {
  object(kind::kMine, 33, 1, 500, 400, 4);
  playerShot(500, 400);
  // Nine headings, one per piece, then the R(1) that decides whether the spent shot fades a step.
  // The burst happens inside the hit, before the walk comes to the shot's own fading.
  std::vector<int> d = drawsAfterSeed({359, 359, 359, 359, 359, 359, 359, 359, 359, 1});
  updateShots(g);

  std::vector<Shot> s = shots();
  ASSERT_EQ(s.size(), 10u) << "the spent shot, then nine pieces behind it";
  EXPECT_EQ(s[0].age, d[9] == 0 ? 2 : 1);
  // Index 0 is the spent shot, so piece i belongs to draw i - 1.
  for (std::size_t i = 1; i < s.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s[i].sprite, sprite::kShrapnel);
    EXPECT_FLOAT_EQ(s[i].heading, static_cast<float>(d[i - 1]));
    float rad = s[i].heading * g.degToRad;
    EXPECT_FLOAT_EQ(s[i].x, static_cast<float>(roundi(500.0f + std::cos(rad) * 35.0f)));
    EXPECT_FLOAT_EQ(s[i].y, static_cast<float>(roundi(400.0f + std::sin(rad) * 35.0f)));
  }
}

TEST_F(ShotsTest, GiantMineFromAHandEditedSaveBurstsIntoABoundedNumberOfPieces) {
  // A quarter of this size would be 500 million pieces. The upper limit of 361 leaves room for the
  // spent shot and 360 pieces; the lower one of 21 asks for at least 20 pieces.
  object(kind::kMine, 1, 1, 500, 400).size = 2.0e9f;
  playerShot(500, 400);
  updateShots(g);
  EXPECT_LE(g.shotList.count(), 361u);
  EXPECT_GE(g.shotList.count(), 21u) << "still more than any mine of the level script gives";
}

TEST_F(ShotsTest, ShrapnelChainsIntoTheNextMineAndEveryMineScores) {
  object(kind::kMine, 33, 1, 500, 400, 4);
  // Covers most of the first mine's burst, but not the spot the player hits.
  object(kind::kMine, 100, 1, 566, 400, 6);
  // x 490 is inside the first mine, 483.5..516.5, and left of the second, which begins at 516, so
  // the player sets off just the first. Shrapnel takes 2, so a single piece entering the second
  // mine uses up its energy of 1. Twenty calls give the pieces time to fly there.
  playerShot(490, 400);
  for (int frame = 0; frame < 20; ++frame) updateShots(g);

  for (const WorldObject& o : objects()) EXPECT_EQ(o.alpha, 250) << o.size;
  // 4 for the first mine and 6 for the second: a kill by shrapnel pays like one by the player's
  // shot, and a mine already dying is not paid again.
  EXPECT_EQ(g.points, 10);
  EXPECT_EQ(g.popupList.count(), 2u);
}

TEST_F(ShotsTest, SphereBurstsIntoARingOfThirtySix) {
  object(kind::kSphere, 64, 1, 500, 400, 20);
  playerShot(500, 400);
  updateShots(g);

  std::vector<int> headings;
  for (const Shot& s : shots()) {
    if (s.sprite != sprite::kRingShot) continue;
    headings.push_back(static_cast<int>(s.heading));
    EXPECT_FLOAT_EQ(s.power, 6.0f);
    EXPECT_EQ(s.hostile, 1);
    // The same distance rule as for the mine: size 64 plus 2.
    EXPECT_NEAR(std::hypot(s.x - 500.0f, s.y - 400.0f), 66.0f, 1.0f);
  }
  ASSERT_EQ(headings.size(), 36u);
  // The ring runs 10, 20 and so on up to 360, so the last heading is stored as 360, not as 0.
  for (int i = 0; i < 36; ++i) EXPECT_EQ(headings[static_cast<std::size_t>(i)], 10 * (i + 1));
}

TEST_F(ShotsTest, LargeAsteroidSplitsIntoTwoSmallerOnes) {
  struct Case {
    int size;
    int pieces, pieceSize, energy, score, kind;
  };
  // A piece has two thirds of the parent's size, rounded: 52 gives 34.67, so 35. Its energy is
  // half and its score a quarter of that, fractions dropped: 35 gives 17 and 8. Pieces of 24 still
  // count as large asteroids, those of 16 as small ones, and a parent of 18 leaves none.
  for (Case c :
       {Case{54, 2, 36, 18, 9, kind::kLargeAsteroid}, Case{52, 2, 35, 17, 8, kind::kLargeAsteroid},
        Case{36, 2, 24, 12, 6, kind::kLargeAsteroid}, Case{24, 2, 16, 8, 4, kind::kSmallAsteroid},
        Case{18, 0, 0, 0, 0, 0}}) {
    SCOPED_TRACE(c.size);
    g = playingState();
    g.weapon = 150;
    object(kind::kLargeAsteroid, c.size, 1, 500, 400, 12);
    playerShot(500, 400);  // the pieces appear right on the shot
    updateShots(g);

    std::vector<WorldObject> o = objects();
    ASSERT_EQ(o.size(), 1u + static_cast<std::size_t>(c.pieces));
    for (std::size_t i = 1; i < o.size(); ++i) {
      EXPECT_EQ(o[i].kind, c.kind);
      EXPECT_FLOAT_EQ(o[i].size, static_cast<float>(c.pieceSize));
      // A hit at weapon 150 would take 15 and leave 3 of the 18. The pieces appear inside the
      // shot's reach, so the walk must not test that shot against objects added by its own hit.
      EXPECT_EQ(o[i].energy, c.energy) << "not hit by the shot that made it";
      EXPECT_EQ(o[i].scoreValue, c.score);
      EXPECT_EQ(o[i].alpha, 255);
      EXPECT_FLOAT_EQ(o[i].x, 500.0f);
      EXPECT_GE(o[i].velocity, 20.0f);
      EXPECT_LE(o[i].velocity, 30.0f);
    }
  }
}

TEST_F(ShotsTest, AsteroidPiecesDrawSpeedHeadingRotationSpinInTurnThenTheShotFades) {
  g.weapon = 150;
  object(kind::kLargeAsteroid, 54, 1, 500, 400, 12);
  AddShot(g, assets::fireStrip(15), 500, 400, 12, 0, 0, 5, 15, 0);
  std::vector<int> d = drawsAfterSeed({10, 359, 359, 8, 10, 359, 359, 8, 1});
  updateShots(g);

  std::vector<WorldObject> o = objects();
  ASSERT_EQ(o.size(), 3u);
  for (std::size_t piece = 0; piece < 2; ++piece) {
    SCOPED_TRACE(piece);
    const WorldObject& p = o[piece + 1];
    // Piece 0 takes d[0] to d[3] and piece 1 takes d[4] to d[7]: one piece is complete before the
    // next starts drawing.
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
  // The hit raises the age to 1 but leaves the picture alone, so a spent shot's picture stays one
  // behind its age: first picture at age 1, second at age 2.
  EXPECT_EQ(spent.sprite, assets::fireStrip(15) + (d[8] == 0 ? 1 : 0));
}

TEST_F(ShotsTest, ShotsLeaveTheBoxAtFiftyPixelsBeyondTheScreen) {
  struct Case {
    int x, y;
    bool kept;
  };
  // The screen is 1024 by 768, so 1074 and 818 are the last positions kept on the far sides.
  // Velocity 0 holds the shot where it was put. A kept shot counts as 2 because it has left a
  // trail piece; a removed one leaves none.
  for (Case c :
       {Case{-50, 400, true}, Case{-51, 400, false}, Case{1074, 400, true}, Case{1075, 400, false},
        Case{500, -51, false}, Case{500, 819, false}, Case{500, 818, true}}) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    g = playingState();
    AddShot(g, kPlayerShot, c.x, c.y, 0, 0, 0, 5, 2, 0);
    updateShots(g);
    EXPECT_EQ(g.shotList.count(), c.kept ? 2u : 0u);
  }
}

TEST_F(ShotsTest, FlyingShotMovesAndLeavesATrailPieceWhereItWas) {
  AddShot(g, sprite::kGunShot, 300, 200, 8, 90, 0, 5, 2, 1);
  playerShot(100, 100);
  updateShots(g);

  std::vector<Shot> s = shots();
  ASSERT_EQ(s.size(), 4u);
  // Each trail piece stands directly behind its shot.
  EXPECT_EQ(s[0].sprite, sprite::kGunShot);
  // y grows downwards, so 8 pixels along heading 90 take it from 200 to 208. The player's shot
  // goes 12 along heading 0, from x 100 to 112.
  EXPECT_FLOAT_EQ(s[0].y, 208.0f);
  // The trail piece takes the next picture of the strip and the shot's heading and hostile flag,
  // but the position from before the move.
  EXPECT_EQ(s[1].sprite, sprite::kGunShot + 1);
  EXPECT_FLOAT_EQ(s[1].x, 300.0f);
  EXPECT_FLOAT_EQ(s[1].y, 200.0f);
  EXPECT_EQ(s[1].hostile, 1);
  EXPECT_FLOAT_EQ(s[1].heading, 90.0f);
  EXPECT_FLOAT_EQ(s[2].x, 112.0f);
  EXPECT_EQ(s[3].sprite, kPlayerShot + 1);
  EXPECT_FLOAT_EQ(s[3].x, 100.0f);
  EXPECT_EQ(s[3].age, 1) << "a new piece is not aged in the frame it appears";
  EXPECT_EQ(s[3].fadeEnd, 5);
  EXPECT_FLOAT_EQ(s[3].power, 2.0f);
}

TEST_F(ShotsTest, FadingPieceStepsThroughItsStripAndGoesAtFadeEnd) {
  AddShot(g, kPlayerShot + 1, 100, 100, 12, 0, 1, 5, 2, 0);
  int frames = 0;
  // Fading depends on a draw, so the number of calls varies. From age 1 to the fade end 5 there
  // are four steps, at most one per call, hence no fewer than 4 frames. The limit of 1000 ends the
  // loop if a piece does not fade.
  while (!g.shotList.empty() && frames < 1000) {
    const Shot& s = g.shotList.front();
    EXPECT_EQ(s.sprite - s.age, kPlayerShot) << "picture and age advance together";
    EXPECT_FLOAT_EQ(s.x, 100.0f) << "fading pieces never move";
    updateShots(g);
    ++frames;
  }
  EXPECT_TRUE(g.shotList.empty());
  EXPECT_GE(frames, 4);
}

TEST_F(ShotsTest, DrawShotsUsesAUprightSixteenPixelBoxTurnedToTheHeading) {
  makeTestQuads({kPlayerShot, sprite::kRingShot});
  AddShot(g, kPlayerShot, 100, 200, 12, 0, 0, 5, 2, 0);
  Shot& turned = AddShot(g, sprite::kRingShot, 300, 300, 8, 0, 0, 5, 6, 1);
  // Both values end in a half to show the rounding: 44.5 goes to 44, and 300.5 - 8 = 292.5 goes to
  // 292, where rounding up would give 45 and 293.
  turned.heading = 44.5f;
  turned.x = 300.5f;
  drawShots(g);

  std::vector<headless::LogEntry> q = headless::entries(headless::Kind::Quad);
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[0].number, kPlayerShot);
  EXPECT_EQ(q[0].x, 92);
  EXPECT_EQ(q[0].y, 192);
  EXPECT_EQ(q[0].w, 16);
  EXPECT_EQ(q[0].h, 16);
  EXPECT_EQ(q[0].opacity, 255);
  EXPECT_EQ(q[1].angle, 44);  // halves to even
  EXPECT_EQ(q[1].x, 292);     // 292.5 to even
}

// --- The ship's contacts.

class ContactTest : public ShotsTest {
 protected:
  // The base SetUp has to run too, as it resets the headless platform and loads the clips;
  // freshGame then replaces the game built with the fixture.
  void SetUp() override {
    ShotsTest::SetUp();
    freshGame();
  }
  // A new game with the ship at (500, 400), for cases that must not see what
  // the case before them left.
  void freshGame() {
    g = playingState();
    g.cursorX = 500;
    g.cursorY = 400;
  }
};

TEST_F(ContactTest, RammingCostsByTheObjectsSizeAndGivesInvulnerability) {
  struct Case {
    int size, weapon, weaponAfter, gameOver;
  };
  // Size 18 costs 10 and size 19 costs 20. The game ends once the weapon is below 1, and the value
  // is not held at 0: 10 - 20 stays -10.
  for (Case c : {Case{19, 60, 40, 0}, Case{18, 60, 50, 0}, Case{18, 10, 0, 1}, Case{48, 10, -10, 1},
                 Case{18, 20, 10, 0}}) {
    SCOPED_TRACE(testing::Message() << c.size << " at " << c.weapon);
    g.weapon = c.weapon;
    // g lives on from case to case here, so the last ram has to be undone: its 200 of
    // invulnerability would let the next rock pass, and a finished game would still be in name
    // entry.
    g.invulnerability = 0;
    enterMode(g, Mode::Playing);
    g.objectList.clear();
    object(kind::kAsteroid, c.size, 6, 510, 390);
    checkShipContacts(g);
    EXPECT_EQ(g.weapon, c.weaponAfter);
    EXPECT_EQ(g.invulnerability, 200);
    EXPECT_EQ(g.mode, c.gameOver == 1 ? Mode::NameEntry : Mode::Playing);
    EXPECT_EQ(g.objectList.front().alpha, 250);
    EXPECT_EQ(g.points, 0) << "ramming gives no score";
  }
  // g was not replaced inside the loop, so this covers all five rams at once.
  EXPECT_TRUE(g.popupList.empty());
}

TEST_F(ContactTest, ContactBoxIsStrictAndIgnoresTheObjectsSize) {
  struct Case {
    int x, y;
    bool touches;
  };
  // The distance must be below 24 on both axes, so 477..523 across and 377..423 down. If the
  // carrier's half width of 64 counted, all six cases would touch.
  for (Case c : {Case{523, 400, true}, Case{524, 400, false}, Case{477, 423, true},
                 Case{476, 400, false}, Case{500, 424, false}, Case{500, 376, false}}) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    g.weapon = 100;
    g.invulnerability = 0;
    g.objectList.clear();
    object(kind::kCarrier, 128, 64, c.x, c.y);
    checkShipContacts(g);
    EXPECT_EQ(g.weapon, c.touches ? 80 : 100);
  }
}

TEST_F(ContactTest, ShieldAbsorbsARamWithoutInvulnerabilitySoTheNextContactHurts) {
  g.weapon = 100;
  g.shield = 1;
  object(kind::kAsteroid, 40, 6, 500, 400);
  AddShot(g, sprite::kGunShot, 505, 405, 8, 180, 0, 5, 2, 1);
  // Objects are walked before shots. The asteroid uses up the shield, costs nothing and gives no
  // invulnerability, so the shot in the same call takes its 10 and is removed.
  checkShipContacts(g);
  EXPECT_EQ(g.shield, 0);
  EXPECT_EQ(g.weapon, 90) << "the shot after the absorbed ram hurts";
  EXPECT_EQ(g.invulnerability, 200);
  EXPECT_TRUE(g.shotList.empty());
}

TEST_F(ContactTest, EnemyAndHostileShotInOneFrameCostOneHit) {
  g.weapon = 100;
  object(kind::kAsteroid, 40, 6, 500, 400);
  AddShot(g, sprite::kGunShot, 505, 405, 8, 180, 0, 5, 2, 1);
  checkShipContacts(g);
  // The ram costs 20 and protects the ship at once, so the shot, walked second, has no effect; 70
  // would mean that both counted.
  EXPECT_EQ(g.weapon, 80);
  EXPECT_EQ(g.shotList.count(), 1u) << "the shot passes while the ship is protected";
}

TEST_F(ContactTest, HostileShotsHurtOnlyWhenFlyingHostileAndPowered) {
  struct Case {
    int hostile, age, power, invulnerability;
    bool hurts;
  };
  // The first case hurts, and each of the others changes one condition of it: not hostile, already
  // fading, ship protected, power 0.
  for (Case c : {Case{1, 0, 2, 0, true}, Case{0, 0, 2, 0, false}, Case{1, 1, 2, 0, false},
                 Case{1, 0, 2, 5, false}, Case{1, 0, 0, 0, false}}) {
    SCOPED_TRACE(testing::Message() << c.hostile << c.age << c.power << c.invulnerability);
    g.weapon = 100;
    g.shield = 0;
    g.invulnerability = c.invulnerability;
    g.shotList.clear();
    AddShot(g, sprite::kGunShot, 500, 400, 8, 180, c.age, 5, c.power, c.hostile);
    checkShipContacts(g);
    EXPECT_EQ(g.weapon, c.hurts ? 90 : 100);
    EXPECT_EQ(g.shotList.empty(), c.hurts);
  }
}

TEST_F(ContactTest, LastHitFromAShotEndsTheGame) {
  g.weapon = 10;
  // This shot has power 6 and still costs 10, the same as the shots of power 2 above: power
  // matters only in being more than 0.
  AddShot(g, sprite::kEightWayShot, 500, 400, 8, 180, 0, 5, 6, 1);
  checkShipContacts(g);
  EXPECT_EQ(g.weapon, 0);
  EXPECT_EQ(g.mode, Mode::NameEntry);
}

TEST_F(ContactTest, BonusesTakeEffectWhenTouched) {
  struct Case {
    int kind;
    int weapon;
    int weaponAfter, shield, ringBomb, points;
  };
  // The weapon bonus adds 10 and stops at 150. The 20 points come with the kind of bonus, since
  // the object's own score value is 0 here.
  for (Case c :
       {Case{kind::kShieldBonus, 50, 50, 1, 0, 0}, Case{kind::kWeaponBonus, 140, 150, 0, 0, 0},
        Case{kind::kWeaponBonus, 150, 150, 0, 0, 0}, Case{kind::kWeaponBonus, 50, 60, 0, 0, 0},
        Case{kind::kPointsBonus, 50, 50, 0, 0, 20}, Case{kind::kRingBombBonus, 50, 50, 0, 1, 0}}) {
    SCOPED_TRACE(c.kind);
    freshGame();
    g.weapon = c.weapon;
    object(c.kind, 32, 1, 500, 400, 0);
    checkShipContacts(g);
    EXPECT_EQ(g.weapon, c.weaponAfter);
    EXPECT_EQ(g.shield, c.shield);
    EXPECT_EQ(g.ringBomb, c.ringBomb);
    EXPECT_EQ(g.points, c.points);
    EXPECT_EQ(g.invulnerability, 0) << "a bonus is no hit";
    EXPECT_EQ(g.objectList.front().alpha, 250);
  }
}

TEST_F(ContactTest, TwoFacedCardGivesByTheUnroundedFace) {
  struct Case {
    int rotation, spread, fireRate;
    int spreadAfter, fireRateAfter;
  };
  // rotation / 4 in degrees: 40 shows the shot face, 721 lies just past the
  // edge-on point where the drawn width rounds to 0 but the value is negative.
  for (Case c : {Case{40, 2, 2, 3, 2}, Case{721, 2, 2, 2, 3}, Case{40, 4, 2, 4, 2},
                 Case{1000, 2, 4, 2, 4}, Case{0, 2, 2, 2, 3}}) {
    SCOPED_TRACE(c.rotation);
    freshGame();
    g.spread = c.spread;
    g.fireRate = c.fireRate;
    g.fireCounter = 7;
    object(kind::kCardBonus, 32, 1, 500, 400, 0).rotation = static_cast<float>(c.rotation);
    // The face follows the sign of sin(rotation / 4). 40 means 10 degrees, which is positive and
    // raises the spread; 721 (180.25 degrees), 1000 (250 degrees) and 0 itself raise the fire
    // rate. Both values stop at 4.
    checkShipContacts(g);
    EXPECT_EQ(g.spread, c.spreadAfter);
    EXPECT_EQ(g.fireRate, c.fireRateAfter);
    // The counter belongs to the old cycle length, so it goes back to 0 when the rate really
    // changes. With the rate already at 4 the card changes nothing and the 7 stays.
    EXPECT_EQ(g.fireCounter, c.fireRateAfter != c.fireRate ? 0 : 7);
  }
}

TEST_F(ContactTest, BonusPassesThroughAProtectedShip) {
  g.invulnerability = 3;
  object(kind::kWeaponBonus, 32, 1, 500, 400, 0);
  checkShipContacts(g);
  EXPECT_EQ(g.objectList.front().alpha, 255);
  // A bonus that took effect would have made this 30.
  EXPECT_EQ(g.weapon, 20);
}

// The frame asks for the ship's contacts only while a game is being played:
// behind the menu and during name entry a rock on the ship touches nothing.
TEST(ShipContactsInTheFrame, OnlyAPlayingGameIsTouched) {
  struct Case {
    const char* mode;
    Mode start;
    int weaponAfter, alphaAfter;
  };
  const Case cases[] = {
      {"playing", Mode::Playing, 0, kDying},
      {"menu", Mode::Menu, 20, kIntact},
      {"name entry", Mode::NameEntry, 20, kIntact},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    frame_runner::Runner runner(frame_runner::Scene{});
    GameState& g = runner.g;
    enterMode(g, c.start);
    g.weapon = 20;
    g.shield = 0;
    g.invulnerability = 0;
    g.objectList.clear();
    AddObject(g, kind::kAsteroid, 40, 6, g.cursorX, g.cursorY, 0, 180, 0, 0, 0, kIntact, 2);
    // Runs a whole frame instead of calling checkShipContacts directly, because the choice by mode
    // is made by the caller. A rock of size 40 costs 20, so a contact shows as a weapon of 0.
    runner.run(1);
    EXPECT_EQ(g.weapon, c.weaponAfter);
    EXPECT_EQ(g.objectList.front().alpha, c.alphaAfter);
  }
}

// A game continued from a save made during name entry comes back with its
// weapon below 1. The object walk ends it only on a contact; the shot walk
// ends it after any shot at all.
TEST_F(ContactTest, ShotWalkEndsAGameWithoutArmourEvenWithoutAContact) {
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
    freshGame();
    g.weapon = 0;
    if (c.farObject) object(kind::kAsteroid, 40, 6, 100, 100, 2);
    if (c.shotAge >= 0) AddShot(g, kPlayerShot, 100, 100, 12, 0, c.shotAge, 5, 2, 0);
    // Nothing is within reach of the ship, so the weapon stays at 0 throughout. The second case
    // shows that passing a distant object does not end the game; the last shows that a trail
    // piece, which cannot hurt, is enough for the shot walk to do so.
    checkShipContacts(g);
    EXPECT_EQ(g.mode, c.gameOver == 1 ? Mode::NameEntry : Mode::Playing);
    EXPECT_EQ(g.weapon, 0);
  }
}

}  // namespace
