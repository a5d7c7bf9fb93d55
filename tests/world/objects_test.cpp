#include "world/objects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <set>
#include <tuple>
#include <vector>

#include "assets/asset_files.h"
#include "core/game_state.h"
#include "core/ids.h"
#include "core/rules.h"
#include "core/spawn.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "support/world_state.h"

namespace {

// A standing object, placed to a fraction of a pixel.
WorldObject& place(GameState& g, int kind, float x, float y, float size = 48) {
  WorldObject& o = standingObject(g, kind, 0, 10, 0, 0, 5);
  o.x = x;
  o.y = y;
  o.size = size;
  return o;
}

std::vector<WorldObject> objects(const GameState& g) {
  return std::vector<WorldObject>(g.objectList.begin(), g.objectList.end());
}

std::vector<Shot> shots(const GameState& g) {
  return std::vector<Shot>(g.shotList.begin(), g.shotList.end());
}

// A machine on which the hostile fire sounds can be heard.
struct WithSounds {
  TempProgramDir dir;
  WithSounds() { makeClips(dir, {clip::kEightWayGun, clip::kGunFire, clip::kTwinGunFire}); }
};

int clipsPlayed(int clip) {
  int n = 0;
  for (const auto& e : headless::entries(headless::Kind::Clip)) n += e.number == clip;
  return n;
}

// The generator replayed in the order the values are meant to be drawn.
int draw(int n) { return platform::random(n); }

TEST(ObjectMotion, MovesAlongItsHeadingAtGameSpeedAndSpins) {
  GameState g = worldState();
  g.speed = 2;
  WorldObject& o = place(g, kind::kAsteroid, 500, 300);
  o.heading = 90;
  o.velocity = 15;
  o.spin = 3;
  o.rotation = 10;
  updateObjects(g);
  EXPECT_NEAR(o.y, 303, 1e-4);
  EXPECT_NEAR(o.x, 500, 1e-4);
  EXPECT_FLOAT_EQ(o.rotation, 13);
}

TEST(ObjectMotion, HeadingIsFoldedIntoOneTurnOncePerFrame) {
  struct Case {
    float before, after;
  };
  const Case cases[] = {{-10, 350}, {360, 0}, {370, 10}, {-400, -40}, {800, 440}, {359, 359}};
  for (const Case& c : cases) {
    GameState g = worldState();
    WorldObject& o = place(g, kind::kAsteroid, 500, 300);
    o.heading = c.before;
    updateObjects(g);
    EXPECT_FLOAT_EQ(o.heading, c.after) << c.before;
  }
}

TEST(ObjectRemoval, LeavesAtTheEdgesOfItsBoxAndWhenFadedOut) {
  struct Case {
    float x, y;
    int alpha;
    bool stays;
  };
  const Case cases[] = {
      {-50, 300, 255, true},      {-50.5f, 300, 255, false}, {1274, 300, 255, true},
      {1274.5f, 300, 255, false}, {500, -100, 255, true},    {500, -100.5f, 255, false},
      {500, 868, 255, true},      {500, 868.5f, 255, false}, {500, 300, 11, true},
      {500, 300, 10, false},      {500, 300, 0, false},
  };
  for (const Case& c : cases) {
    GameState g = worldState();
    WorldObject& o = place(g, kind::kAsteroid, c.x, c.y);
    o.alpha = c.alpha;
    updateObjects(g);
    EXPECT_EQ(g.objectList.count(), c.stays ? 1u : 0u)
        << "x " << c.x << " y " << c.y << " alpha " << c.alpha;
  }
}

TEST(ObjectRemoval, ADestroyedObjectFadesFor25Frames) {
  GameState g = worldState();
  g.particleDensity = 0;
  place(g, kind::kSingleGun, 500, 300).alpha = 250;
  int frames = 0;
  while (!g.objectList.empty()) {
    updateObjects(g);
    ++frames;
  }
  EXPECT_EQ(frames, 25);
}

TEST(Carrier, LaunchesAShipThatMovesInItsFirstFrameEvenWhileFading) {
  for (int alpha : {255, 250}) {
    GameState g = worldState();
    g.particleDensity = 0;
    g.spinAngle = 180;
    place(g, kind::kCarrier, 500.4f, 299.6f, 128).alpha = alpha;
    updateObjects(g);
    std::vector<WorldObject> all = objects(g);
    ASSERT_EQ(all.size(), 2u) << alpha;
    const WorldObject& ship = all[1];
    EXPECT_EQ(ship.kind, kind::kHomingShip);
    EXPECT_EQ(ship.size, 24);
    EXPECT_EQ(ship.energy, 8);
    EXPECT_EQ(ship.scoreValue, 10);
    EXPECT_EQ(ship.alpha, 255);
    EXPECT_GE(ship.velocity, 20);
    EXPECT_LE(ship.velocity, 50);
    // Launched from the carrier's rounded position and already one step on
    // along the course it was launched with (which it also faces now).
    float step = ship.velocity / 10;
    float course = ship.rotation * g.degToRad;
    EXPECT_NEAR(ship.x, 500 + std::cos(course) * step, 1e-3) << alpha;
    EXPECT_NEAR(ship.y, 300 + std::sin(course) * step, 1e-3) << alpha;
    EXPECT_GT(step, 0);
  }
}

TEST(Carrier, LaunchesOnlyAtPhases0And180) {
  for (int phase : {0, 2, 90, 178, 180, 358}) {
    GameState g = worldState();
    g.spinAngle = phase;
    place(g, kind::kCarrier, 500, 300, 128);
    updateObjects(g);
    EXPECT_EQ(g.objectList.count(), phase % 180 == 0 ? 2u : 1u) << phase;
  }
}

TEST(Carrier, DrawsTheSpeedBeforeTheCourse) {
  GameState g = worldState();
  g.spinAngle = 0;
  place(g, kind::kCarrier, 500, 300, 128);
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

TEST(Dodger, StepsAwayFromTheSideWithMoreShots) {
  struct ShotAt {
    float x, y;
    int age = 0, hostile = 0;
  };
  struct Case {
    std::vector<ShotAt> shots;
    float dy;
  };
  // The dodger stands at (500, 300) and watches 200 px ahead, 50 px each way.
  const std::vector<Case> cases = {
      {{}, 0},
      {{{450, 280}}, 3},              // one above: step down
      {{{450, 300}}, 3},              // level counts as above
      {{{450, 320}}, -3},             // one below: step up
      {{{450, 280}, {420, 330}}, 0},  // one each way cancels
      {{{450, 280}, {420, 270}, {400, 330}}, 3},
      {{{450, 280, 1, 0}}, 0},  // a fading piece is no threat
      {{{450, 280, 0, 1}}, 0},  // nor a hostile shot
      {{{300, 280}}, 0},        // x - 200 is outside
      {{{500, 280}}, 0},        // behind the nose
      {{{450, 250}}, 0},        // y - 50 is outside
      {{{450, 350}}, 0},        // y + 50 is outside
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    GameState g = worldState();
    g.speed = 4;  // the side step is not scaled by speed
    WorldObject& o = place(g, kind::kDodger, 500, 300);
    o.alpha = 240;  // a dying dodger still dodges, and does not fire
    g.particleDensity = 0;
    for (const ShotAt& s : cases[i].shots) {
      Shot& shot = AddShot(g, assets::fireStrip(2), 0, 0, 12, 0, s.age, 5, 2, s.hostile);
      shot.x = s.x;
      shot.y = s.y;
    }
    updateObjects(g);
    EXPECT_FLOAT_EQ(o.y, 300 + cases[i].dy) << "case " << i;
  }
}

TEST(Aimer, FiresOnlyAtAShipOnItsLeft) {
  struct Case {
    int cursorX, cursorY;
    bool fires;
    int heading, x, y;
  };
  const Case cases[] = {
      {300, 200, true, 225, 482, 382},                              // up and to the left
      {300, 400, true, 180, 474, 400},                              // straight left
      {499, 400, true, 180, 474, 400}, {500, 400, false, 0, 0, 0},  // level with it: no
      {700, 400, false, 0, 0, 0},                                   // on its right: no
  };
  for (const Case& c : cases) {
    GameState g = worldState();
    WithSounds sounds;
    g.cursorX = c.cursorX;
    g.cursorY = c.cursorY;
    place(g, kind::kAimer, 500, 400);
    seedFirstDraw(200, true);
    updateObjects(g);
    std::vector<Shot> fired = shots(g);
    ASSERT_EQ(fired.size(), c.fires ? 1u : 0u) << c.cursorX;
    if (!c.fires) continue;
    EXPECT_EQ(fired[0].sprite, sprite::kGunShot);
    EXPECT_EQ(fired[0].heading, c.heading);
    EXPECT_EQ(fired[0].x, c.x);
    EXPECT_EQ(fired[0].y, c.y);
    EXPECT_EQ(fired[0].power, 2);
    EXPECT_EQ(fired[0].hostile, 1);
    EXPECT_EQ(fired[0].velocity, 8);
    EXPECT_EQ(clipsPlayed(clip::kGunFire), 1);
  }
}

TEST(Aimer, TheSideTestUsesTheRoundedX) {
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
    place(g, kind::kAimer, c.x, 400);
    seedFirstDraw(200, true);
    updateObjects(g);
    EXPECT_EQ(g.shotList.count(), c.fires ? 1u : 0u) << c.x;
  }
}

TEST(Weapons, SingleShotKindsFireFromTheirMuzzle) {
  struct Case {
    int kind, chance;
    float heading;
    int sprite, power, clip;
    float x, y;
  };
  // Object at (500, 400), wobble 0; the homing ship fires along its heading from 26 px.
  const Case cases[] = {
      {kind::kSingleGun, 100, 180, sprite::kGunShot, 2, clip::kGunFire, 474, 400},
      {kind::kHomingShip, 100, 90, sprite::kHomingShipShot, 1, clip::kGunFire, 500, 426},
  };
  for (const Case& c : cases) {
    GameState g = worldState();
    WithSounds sounds;
    g.cursorX = 500;
    g.cursorY = 400;  // the homing ship keeps its course with the ship on top
    WorldObject& o = place(g, c.kind, 500, 400);
    o.heading = c.heading;
    seedFirstDraw(c.chance, true);
    updateObjects(g);
    std::vector<Shot> fired = shots(g);
    ASSERT_EQ(fired.size(), 1u) << c.kind;
    EXPECT_EQ(fired[0].sprite, c.sprite);
    EXPECT_EQ(fired[0].power, c.power);
    EXPECT_EQ(fired[0].x, c.x);
    EXPECT_EQ(fired[0].y, c.y);
    EXPECT_EQ(fired[0].heading, c.heading);
    EXPECT_EQ(clipsPlayed(c.clip), 1);
  }
}

TEST(Weapons, FanShooterFiresThreeShotsEachWithItsSound) {
  GameState g = worldState();
  WithSounds sounds;
  g.cursorX = 500;
  g.cursorY = 400;
  WorldObject& o = place(g, kind::kFanShooter, 500, 400, 32);
  o.heading = 100;
  seedFirstDraw(300, true);
  updateObjects(g);
  std::vector<Shot> fired = shots(g);
  ASSERT_EQ(fired.size(), 3u);
  EXPECT_EQ(fired[0].heading, 90);
  EXPECT_EQ(fired[1].heading, 100);
  EXPECT_EQ(fired[2].heading, 110);
  for (const Shot& s : fired) {
    EXPECT_EQ(s.sprite, sprite::kRingShot);
    EXPECT_EQ(s.x, 495);  // 500 + cos(100) * 26
    EXPECT_EQ(s.y, 426);  // 400 + sin(100) * 26
  }
  EXPECT_EQ(clipsPlayed(clip::kGunFire), 3);
  EXPECT_FLOAT_EQ(o.rotation, 100);
}

TEST(Weapons, GunsCoverTheirBarrelsOverTime) {
  // Twin gun and eight-way gun: every barrel fires sooner or later, and
  // only from its own place and in its own direction.
  struct Case {
    int kind;
    std::set<std::tuple<int, int, int>> barrels;  // dx, dy, heading
  };
  const Case cases[] = {
      {kind::kTwinGun, {{-26, -16, 180}, {-26, 16, 180}}},
      {kind::kDodger, {{-26, -16, 180}, {-26, 16, 180}}},
      {kind::kEightWayGun,
       {{20, 0, 0},
        {16, 16, 45},
        {0, 20, 90},
        {-16, 16, 135},
        {-20, 0, 180},
        {-16, -16, 225},
        {0, -20, 270},
        {16, -16, 315}}},
  };
  for (const Case& c : cases) {
    GameState g = worldState();
    WithSounds sounds;
    g.soundOn = 0;
    place(g, c.kind, 500, 400);
    platform::seedRandom(9);
    for (int frame = 0; frame < 6000; ++frame) updateObjects(g);
    std::set<std::tuple<int, int, int>> seen;
    for (const Shot& s : g.shotList)
      seen.insert(
          {static_cast<int>(s.x) - 500, static_cast<int>(s.y) - 400, static_cast<int>(s.heading)});
    EXPECT_EQ(seen, c.barrels) << c.kind;
    EXPECT_TRUE(headless::entries(headless::Kind::Clip).empty()) << "sound is off";
  }
}

TEST(Weapons, OnlyIntactObjectsFire) {
  for (int shooter : {kind::kSingleGun, kind::kTwinGun, kind::kEightWayGun, kind::kAimer,
                      kind::kHomingShip, kind::kDodger, kind::kFanShooter, kind::kLargeAsteroid}) {
    GameState g = worldState();
    g.particleDensity = 0;
    g.cursorX = 100;
    g.cursorY = 400;
    place(g, shooter, 500, 400).alpha = 254;
    platform::seedRandom(4);
    for (int frame = 0; frame < 20; ++frame) {
      g.objectList.front().alpha = 254;  // keep it dying but present
      updateObjects(g);
    }
    EXPECT_TRUE(g.shotList.empty()) << shooter;
    EXPECT_EQ(g.objectList.count(), 1u) << shooter;
  }
}

TEST(LargeAsteroid, EjectsASmallOneAwayFromTheShipAndShrinks) {
  struct Case {
    int cursorX, cursorY;
    int heading;
  };
  const Case cases[] = {
      {700, 400, 180},  // ship on its right: straight away to the left
      {700, 500, 207},  // right and below: up and to the left
      {300, 400, 180},  // ship on its left: towards it
      {500, 400, 33},   // ship on its centre: along the asteroid's own course
  };
  for (const Case& c : cases) {
    GameState g = worldState();
    g.cursorX = c.cursorX;
    g.cursorY = c.cursorY;
    WorldObject& big = place(g, kind::kLargeAsteroid, 500, 400, 54);
    big.heading = 33;
    seedFirstDraw(300, true);
    updateObjects(g);
    std::vector<WorldObject> all = objects(g);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].kind, kind::kLargeAsteroid);
    EXPECT_EQ(all[0].size, 52);
    const WorldObject& small = all[1];
    EXPECT_EQ(small.kind, kind::kSmallAsteroid);
    EXPECT_EQ(small.size, 18);
    EXPECT_EQ(small.energy, 6);
    EXPECT_EQ(small.scoreValue, 2);
    EXPECT_EQ(small.heading, c.heading) << c.cursorX << "," << c.cursorY;
    EXPECT_GE(small.velocity, 40);
    EXPECT_LE(small.velocity, 50);
    // Added behind the visited record: it first moves in the next frame.
    EXPECT_EQ(small.x, 500);
    EXPECT_EQ(small.y, 400);
  }
}

TEST(LargeAsteroid, AtSize20EjectsOnceMoreAndBecomesASmallOne) {
  GameState g = worldState();
  g.cursorX = 700;
  g.cursorY = 400;
  place(g, kind::kLargeAsteroid, 500, 400, 20);
  seedFirstDraw(300, true);
  updateObjects(g);
  ASSERT_EQ(g.objectList.count(), 2u);
  EXPECT_EQ(g.objectList.front().kind, kind::kSmallAsteroid);
  EXPECT_EQ(g.objectList.front().size, 18);
  for (int frame = 0; frame < 3000; ++frame) updateObjects(g);
  EXPECT_EQ(g.objectList.front().size, 18);
}

TEST(LargeAsteroid, TheEjectedOneDrawsSpeedRotationThenSpin) {
  GameState g = worldState();
  g.cursorX = 100;
  g.cursorY = 400;
  place(g, kind::kLargeAsteroid, 500, 400, 54);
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

TEST(Debris, ADyingObjectShedsSizeTimesDensityOver30For15Frames) {
  struct Case {
    int kind, density;
    float size;
    int perFrame, sprite;
  };
  const Case cases[] = {
      {kind::kSingleGun, 30, 48, 48, 21},
      {kind::kSingleGun, 0, 48, 0, 0},
      {kind::kSingleGun, 10, 48, 16, 21},
      {kind::kAsteroid, 30, 40, 40, 11},
      {kind::kEightWayGun, 60, 32, 64, 31},
      {kind::kHomingMine, 30, 24, 24, 41},
      {kind::kLargeAsteroid, 30, 54, 54, 11},  // the large asteroid dies like the small ones
      {kind::kMine, 30, 40, 0, 0},
      {kind::kShieldBonus, 30, 32, 0, 0},
      {kind::kCardBonus, 30, 32, 0, 0},
  };
  for (const Case& c : cases) {
    GameState g = worldState();
    g.particleDensity = c.density;
    place(g, c.kind, 500, 400, c.size).alpha = 250;
    std::vector<std::size_t> perFrame;
    std::size_t before = 0;
    for (int frame = 0; frame < 20; ++frame) {
      updateObjects(g);
      perFrame.push_back(g.particleList.count() - before);
      before = g.particleList.count();
    }
    for (int frame = 0; frame < 20; ++frame)
      EXPECT_EQ(perFrame[frame], frame < 15 ? c.perFrame : 0) << c.kind << " frame " << frame;
    for (const Particle& p : g.particleList) {
      EXPECT_EQ(p.sprite, c.sprite);
      EXPECT_GE(p.size, 7);
      EXPECT_LE(p.size, 20);
      EXPECT_GE(p.x, 500 - c.size / 2);
      EXPECT_LE(p.x, 500 + c.size / 2);
      EXPECT_GE(p.alpha, 150);
      EXPECT_LE(p.alpha, 250);
      EXPECT_LE(p.velocity, 30);
    }
  }
}

TEST(Debris, AnAbsurdDensityIsBounded) {
  GameState g = worldState();
  g.particleDensity = 2'000'000'000;
  place(g, kind::kSingleGun, 500, 400, 48).alpha = 250;
  updateObjects(g);
  EXPECT_GT(g.particleList.count(), 0u);
  EXPECT_LE(g.particleList.count(), 4096u);
}

TEST(Debris, DrawsSizePlaceSpeedAngleThenOpacity) {
  GameState g = worldState();
  place(g, kind::kEightWayGun, 500.5f, 400, 33).alpha = 250;  // 33 particles, half-pixel corner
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

// Heading after `frames` frames of a homing object at (500, 400) with the
// ship at the given place.
float homeFor(int kind, float heading, int cursorX, int cursorY, int frames = 1) {
  GameState g = worldState();
  g.soundOn = 0;
  g.cursorX = cursorX;
  g.cursorY = cursorY;
  WorldObject& o = place(g, kind, 500, 400, 32);
  o.heading = heading;
  platform::seedRandom(2);
  for (int frame = 0; frame < frames; ++frame) updateObjects(g);
  return o.heading;
}

TEST(Homing, TurnsTheShortWayAcrossNorthEastAtTheSameRate) {
  // Bearing 10: the ship at (600, 418). Bearing 350: at (600, 382).
  float up = homeFor(kind::kHomingMine, 350, 600, 418);
  float down = homeFor(kind::kHomingMine, 10, 600, 382);
  float rate = std::sqrt(20.0f) / 6;
  EXPECT_NEAR(up, 350 + rate, 1e-4);
  EXPECT_NEAR(down, 10 - rate, 1e-4);
  // Twice as fast for the homing ships.
  EXPECT_NEAR(homeFor(kind::kHomingShip, 350, 600, 418), 350 + 2 * rate, 1e-4);
  EXPECT_NEAR(homeFor(kind::kFanShooter, 10, 600, 382), 10 - 2 * rate, 1e-4);
  // Through 360 and on to the target.
  float settled = homeFor(kind::kHomingMine, 350, 600, 418, 400);
  EXPECT_NEAR(settled, 10, 1.0);
}

TEST(Homing, TurnsByTheRootOfTheRemainingAngle) {
  struct Case {
    float heading;
    int cursorX, cursorY;
    float after;
  };
  const Case cases[] = {
      {180, 500, 300, 180 + std::sqrt(90.0f) / 6},  // bearing 270: turns up through 180..270
      {180, 500, 500, 180 - std::sqrt(90.0f) / 6},  // bearing 90
      {90, 500, 500, 90},                           // on target
      {0, 400, 400, std::sqrt(180.0f) / 6},         // dead behind: the first test turns it
  };
  for (const Case& c : cases)
    EXPECT_NEAR(homeFor(kind::kHomingMine, c.heading, c.cursorX, c.cursorY), c.after, 1e-4)
        << c.heading;
}

TEST(Homing, ShipOnTheCentreKeepsTheHeadingFinite) {
  for (int homer : {kind::kHomingMine, kind::kHomingShip, kind::kFanShooter}) {
    float h = homeFor(homer, 123, 500, 400, 5);
    EXPECT_FLOAT_EQ(h, 123) << homer;
  }
}

TEST(Homing, AWildHeadingFromASaveComesBackIntoRange) {
  float h = homeFor(kind::kHomingMine, 5000, 600, 400, 20);
  EXPECT_TRUE(std::isfinite(h));
  EXPECT_LT(h, 720);
}

// Which height each step works from when an object wobbles. At spinAngle 150
// an object at y 300 swings to its lowest point:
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

TEST(ObjectWobble, GunsFireFromTheSwingingHeightHomingShipsFromTheCentre) {
  struct Case {
    int kind, chance;
    float heading;
    std::vector<int> shotYs;
  };
  const Case cases[] = {
      {kind::kSingleGun, 100, 180, {340}},
      {kind::kTwinGun, 200, 180, {324, 356}},  // both chances must come up: seeded below
      {kind::kHomingShip, 100, 90, {326}},     // 300 + sin(90) * 26 from the plain y
      {kind::kFanShooter, 300, 90, {326, 326, 326}},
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
      for (std::size_t i = 0; i < (c.kind == kind::kTwinGun ? 2u : 1u); ++i)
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

TEST(ObjectWobble, DodgingHomingAndRemovalGoByThePlainHeight) {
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
    WorldObject& o = place(g, kind::kDodger, 500, kY);
    o.wobble = kWobble;
    o.alpha = 200;  // dying: no fire to get in the way
    g.particleDensity = 0;
    AddShot(g, assets::fireStrip(2), 450, 0, 12, 0, 0, 5, 2, 0).y = c.shotY;
    updateObjects(g);
    EXPECT_FLOAT_EQ(o.y, kY + c.dy) << c.shotY;
  }
  // The ship level with the swinging height, 100 px ahead: the bearing
  // from the centre is atan(40 / 100) = 22 degrees, not 0.
  {
    GameState g = swinging();
    g.cursorX = 600;
    g.cursorY = 340;
    WorldObject& o = place(g, kind::kHomingMine, 500, kY, 24);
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
    WorldObject& o = place(g, kind::kAsteroid, 500, -99);
    o.wobble = kWobble;
    updateObjects(g);
    EXPECT_EQ(g.objectList.count(), 1u);
  }
}

TEST(ObjectWobble, DebrisStartsInTheSquareAroundTheSwingingHeight) {
  GameState g = swinging();
  WorldObject& o = place(g, kind::kSingleGun, 500, kY, 20);
  o.wobble = kWobble;
  o.alpha = 250;
  updateObjects(g);
  ASSERT_EQ(g.particleList.count(), 20u);
  for (const Particle& p : g.particleList) {
    EXPECT_GE(p.y, 330);
    EXPECT_LE(p.y, 350);
  }
}

std::vector<headless::LogEntry> drawn(const GameState& g) {
  makeQuads({kind::kAsteroid, kind::kSingleGun, kind::kMine, kind::kLargeAsteroid, kind::kCardBonus,
             sprite::kCardRateFace, sprite::kCardSpreadFace});
  headless::clearLog();
  drawObjects(g);
  return headless::entries(headless::Kind::Quad);
}

TEST(ObjectDrawing, QuadOfTheKindAtItsWobbleHeight) {
  GameState g = worldState();
  g.spinAngle = 30;
  WorldObject& o = place(g, kind::kSingleGun, 500.4f, 60, 48);
  o.rotation = 181.6f;
  o.wobble = 20;
  o.alpha = 240;
  // wobbleY = 60 + sin(90) * 20 = 80
  std::vector<headless::LogEntry> quads = drawn(g);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].number, kind::kSingleGun);
  EXPECT_EQ(quads[0].w, 48);
  EXPECT_EQ(quads[0].h, 48);
  EXPECT_EQ(quads[0].angle, 182);
  EXPECT_EQ(quads[0].x, 476);
  EXPECT_EQ(quads[0].y, 56);
  EXPECT_EQ(quads[0].opacity, 240);
}

TEST(ObjectDrawing, TheTurningCardShowsItsWidthAndFace) {
  struct Case {
    float rotation;
    int quad, width, x;
  };
  // Card of size 32 at (500, 400): drawn at x - 16 - width / 2, y 400.
  const Case cases[] = {
      {120, sprite::kCardSpreadFace, 16, 476},  // sin(30) = 0.5
      {360, sprite::kCardSpreadFace, 32, 468},  // sin(90) = 1
      {0, sprite::kCardSpreadFace, 0, 484},     // edge on: nothing to see
      {840, sprite::kCardRateFace, 16, 476},    // sin(210) = -0.5: the other face
      {1080, sprite::kCardRateFace, 32, 468},   // sin(270) = -1
  };
  for (const Case& c : cases) {
    GameState g = worldState();
    place(g, kind::kCardBonus, 500, 400, 32).rotation = c.rotation;
    std::vector<headless::LogEntry> quads = drawn(g);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].number, c.quad) << c.rotation;
    EXPECT_EQ(quads[0].w, c.width) << c.rotation;
    EXPECT_EQ(quads[0].h, 32) << c.rotation;
    EXPECT_EQ(quads[0].x, c.x) << c.rotation;
    EXPECT_EQ(quads[0].y, 400) << c.rotation;
    EXPECT_EQ(quads[0].angle, 0) << c.rotation;
  }
}

TEST(ObjectDrawing, LaterRecordsAreDrawnOnTop) {
  GameState g = worldState();
  place(g, kind::kAsteroid, 100, 100);
  place(g, kind::kLargeAsteroid, 110, 100);
  place(g, kind::kMine, 120, 100);
  std::vector<headless::LogEntry> quads = drawn(g);
  ASSERT_EQ(quads.size(), 3u);
  EXPECT_EQ(quads[0].number, kind::kAsteroid);
  EXPECT_EQ(quads[1].number, kind::kLargeAsteroid);
  EXPECT_EQ(quads[2].number, kind::kMine);
}

}  // namespace
