/*
 * Calls the lane pass, the kilometre count, the speed ramp, the start level and the skip keys
 * directly on a GameState, mostly without the frame loop. A typical test writes a character at
 * position 20 of a lane, which is column 21, calls spawnStep and looks at the object and star
 * lists. Tests of chance seed the generator, draw the expected values themselves, seed it again
 * and let the pass draw, so the order and ranges of the draws are part of what is held. The key
 * tests queue input frames and poll one before each check.
 */
#include "world/level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/ids.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "support/enter_mode.h"
#include "support/frame_runner.h"
#include "support/world_state.h"

namespace {

// A game at column 21 in the middle of a kilometre, so bonus letters stay
// quiet unless a test moves kmFrame to 0.
GameState playing() {
  // The lanes are filled with blanks and not left empty: in an empty column each object lane
  // spawns in each frame, which would drown what a test looks for.
  GameState g = worldValues();
  blankLanes(g);
  startPlaying(g);
  g.km = 21;
  g.kmFrame = 50;
  return g;
}

// Both ends belong to the range; a fixed value has equal ends.
struct Range {
  int lo, hi;
};

// What each object lane gives its new object.
struct TemplateCase {
  int lane;
  Range kind, size;
  int energy;
  Range velocity, heading, rotation, spin;
  int wobble, score;
};

// One kind, not a choice of two.
constexpr Range only(int kind) { return {kind, kind}; }
// Works as a range because the two kinds have neighbouring ids: the draw is kAsteroid plus 0 or 1.
constexpr Range kEitherAsteroid{kind::kAsteroid, kind::kAsteroidB};

// The ranges follow from base plus draw, and a draw of n can give 0 up to n itself: lane 9's
// velocity is 10 plus a draw of 40, so 10 to 50.
const std::vector<TemplateCase> kTemplates = {
    {9, kEitherAsteroid, {32, 48}, 6, {10, 50}, {180, 180}, {0, 359}, {0, 5}, 0, 2},
    {10, kEitherAsteroid, {32, 48}, 6, {10, 40}, {160, 200}, {0, 359}, {0, 5}, 0, 2},
    {11, only(kind::kSingleGun), {48, 48}, 8, {10, 20}, {180, 180}, {180, 180}, {0, 0}, 20, 4},
    {12, only(kind::kTwinGun), {48, 48}, 10, {10, 20}, {180, 180}, {180, 180}, {0, 0}, 40, 6},
    {13, only(kind::kEightWayGun), {32, 32}, 12, {10, 20}, {180, 180}, {0, 359}, {3, 3}, 0, 10},
    {14, only(kind::kAimer), {48, 48}, 8, {10, 30}, {160, 200}, {180, 180}, {0, 0}, 100, 10},
    {15, only(kind::kMine), {32, 80}, 1, {10, 30}, {180, 180}, {0, 359}, {0, 5}, 0, 4},
    {16, only(kind::kHomingMine), {24, 24}, 14, {10, 40}, {180, 180}, {0, 359}, {5, 10}, 0, 12},
    {17, only(kind::kHomingShip), {32, 32}, 16, {20, 50}, {180, 180}, {180, 180}, {0, 0}, 0, 15},
    {18, only(kind::kDodger), {48, 48}, 16, {20, 50}, {180, 180}, {180, 180}, {0, 0}, 0, 15},
    {19, only(kind::kCarrier), {128, 128}, 64, {10, 20}, {160, 200}, {0, 359}, {-2, 2}, 0, 20},
    {20, only(kind::kFanShooter), {32, 32}, 20, {20, 50}, {180, 180}, {180, 180}, {0, 0}, 0, 18},
    {21, only(kind::kSphere), {64, 64}, 60, {20, 25}, {175, 185}, {0, 359}, {0, 0}, 0, 20},
    {22, only(kind::kLargeAsteroid), {54, 54}, 24, {20, 25}, {160, 200}, {0, 359}, {2, 10}, 0, 12},
};

// Tracks the smallest and largest value seen, to show a range is filled
// end to end and not only respected.
struct Seen {
  // Starts with the ends crossed over, so the first value sets both. If nothing is added they stay
  // crossed and expectFills fails.
  int lo = INT_MAX, hi = INT_MIN;
  void add(float v) {
    lo = std::min(lo, static_cast<int>(v));
    hi = std::max(hi, static_cast<int>(v));
  }
};

// Asks for equality at both ends, so a range that is too narrow fails as well as one that is too
// wide. That needs enough draws for the two end values to turn up.
void expectFills(const Seen& seen, Range r, const char* field, int lane) {
  EXPECT_EQ(seen.lo, r.lo) << field << " of lane " << lane;
  EXPECT_EQ(seen.hi, r.hi) << field << " of lane " << lane;
}

TEST(LanePass, EachObjectLaneSpawnsItsTemplateAcrossItsWholeRange) {
  for (const TemplateCase& t : kTemplates) {
    GameState g = playing();
    platform::seedRandom(static_cast<std::uint32_t>(t.lane));
    // The digit sets the odds: a 0 makes the chance draw come up each time, so 6000 frames give
    // exactly 6000 objects. spawnStep takes nothing out of the list.
    g.levelLanes[t.lane][20] = '0';  // column 21: one object every frame
    for (int frame = 0; frame < 6000; ++frame) spawnStep(g, g.mode != Mode::Menu);
    ASSERT_EQ(g.objectList.count(), 6000u) << "lane " << t.lane;

    Seen kind, size, x, y, velocity, heading, rotation, spin;
    for (const WorldObject& o : g.objectList) {
      kind.add(static_cast<float>(o.kind));
      size.add(o.size);
      x.add(o.x);
      y.add(o.y);
      velocity.add(o.velocity);
      heading.add(o.heading);
      rotation.add(o.rotation);
      spin.add(o.spin);
      EXPECT_EQ(o.energy, t.energy) << "lane " << t.lane;
      EXPECT_EQ(o.wobble, t.wobble) << "lane " << t.lane;
      EXPECT_EQ(o.scoreValue, t.score) << "lane " << t.lane;
      EXPECT_EQ(o.alpha, 255) << "lane " << t.lane;
    }
    expectFills(kind, t.kind, "kind", t.lane);
    expectFills(size, t.size, "size", t.lane);
    expectFills(x, {1074, 1274}, "x", t.lane);
    // y can take 769 values, about eight draws for each, so it is just held within its bounds and
    // not required to reach both ends.
    EXPECT_GE(y.lo, 0) << "lane " << t.lane;
    EXPECT_LE(y.hi, 768) << "lane " << t.lane;
    expectFills(velocity, t.velocity, "velocity", t.lane);
    expectFills(heading, t.heading, "heading", t.lane);
    expectFills(rotation, t.rotation, "rotation", t.lane);
    expectFills(spin, t.spin, "spin", t.lane);
  }
}

// Every random term of a template is its own draw, taken in the order of the
// object's fields, so the same seed gives the same journey. Ranges alone
// cannot show a swapped pair of draws.
enum class Field { Kind, Size, X, Y, Velocity, Heading, Rotation, Spin, Depth };
// Stands for base plus a draw from 0 to n, both included.
struct Term {
  Field field;
  int base, n;
};

// Links one lane and letter to the exact run of draws expected from it. A wrong n, a missing draw
// or an extra one shifts the values that come after it.
struct DrawCase {
  const char* name;
  int lane;
  char letter;              // what the lane holds at column 21
  std::vector<Term> terms;  // after the chance draw, in draw order
  int chance;               // n of the chance draw; -1: none in the lane pass
};

const Term kX{Field::X, 1074, 200};
const Term kY{Field::Y, 0, 768};

// Fields with a fixed value take no draw and are left out: lane 9 has no heading term because its
// heading is 180 for all, while lane 10 draws one between velocity and rotation.
const std::vector<DrawCase> kDrawCases = {
    {"asteroid lane 9",
     9,
     '0',
     {{Field::Kind, kind::kAsteroid, 1},
      {Field::Size, 32, 16},
      kX,
      kY,
      {Field::Velocity, 10, 40},
      {Field::Rotation, 0, 359},
      {Field::Spin, 0, 5}},
     0},
    {"spread asteroid lane 10",
     10,
     '0',
     {{Field::Kind, kind::kAsteroid, 1},
      {Field::Size, 32, 16},
      kX,
      kY,
      {Field::Velocity, 10, 30},
      {Field::Heading, 160, 40},
      {Field::Rotation, 0, 359},
      {Field::Spin, 0, 5}},
     0},
    {"mine lane 15",
     15,
     '0',
     {{Field::Size, 32, 48},
      kX,
      kY,
      {Field::Velocity, 10, 20},
      {Field::Rotation, 0, 359},
      {Field::Spin, 0, 5}},
     0},
    {"carrier lane 19",
     19,
     '1',
     {kX,
      kY,
      {Field::Velocity, 10, 10},
      {Field::Heading, 160, 40},
      {Field::Rotation, 0, 359},
      {Field::Spin, -2, 4}},
     30},
    {"bonus lane 7", 7, 'S', {kX, kY, {Field::Rotation, 0, 359}}, -1},
    {"nebula lane 3", 3, '4', {kX, kY, {Field::Depth, 20, 40}}, 9},
};

// A world object has no depth, so that field falls through to -1, which cannot match an expected
// depth of 20 or more.
float valueOf(const WorldObject& o, Field f) {
  switch (f) {
    case Field::Kind:
      return static_cast<float>(o.kind);
    case Field::Size:
      return o.size;
    case Field::X:
      return o.x;
    case Field::Y:
      return o.y;
    case Field::Velocity:
      return o.velocity;
    case Field::Heading:
      return o.heading;
    case Field::Rotation:
      return o.rotation;
    case Field::Spin:
      return o.spin;
    case Field::Depth:
      break;
  }
  return -1;
}

// Stars are compared by the three fields their lane draws; other fields give -1.
float valueOf(const Star& s, Field f) {
  switch (f) {
    case Field::X:
      return s.x;
    case Field::Y:
      return s.y;
    case Field::Depth:
      return s.depth;
    default:
      return -1;
  }
}

TEST(LanePass, EachTemplateDrawsItsTermsInFieldOrder) {
  for (const DrawCase& c : kDrawCases) {
    for (std::uint32_t seed : {3u, 40u, 555u}) {
      GameState g = playing();
      // playing() stands at frame 50 of the kilometre, where the bonus lane would give nothing.
      g.kmFrame = 0;  // a kilometre's first frame, where bonus letters count
      g.levelLanes[c.lane][20] = c.letter;

      // Replay: a seed whose chance draw comes up, then the terms.
      platform::seedRandom(seed);
      // Moves on to the first seed whose chance draw is 0, then draws the chance once more from
      // that seed, so the generator stands just before the first term. Bonus lanes have no chance
      // draw and start with the terms at once.
      if (c.chance >= 0) {
        while (platform::random(c.chance) != 0) platform::seedRandom(++seed);
        platform::seedRandom(seed);
        platform::random(c.chance);
      }
      std::vector<float> expected;
      // One draw for each loop step keeps the order of the table; drawn inside one expression, the
      // order could depend on the compiler.
      for (const Term& t : c.terms)
        expected.push_back(static_cast<float>(t.base + platform::random(t.n)));

      // Back to the same seed, so the pass meets the same numbers as the replay.
      platform::seedRandom(seed);
      spawnStep(g, g.mode != Mode::Menu);
      std::vector<float> got;
      // Lane 3 puts its nebulae into the star list, the other lanes in the table fill the object
      // list.
      if (c.lane == 3) {
        ASSERT_EQ(g.starList.count(), 1u) << c.name;
        for (const Term& t : c.terms) got.push_back(valueOf(g.starList.front(), t.field));
      } else {
        ASSERT_EQ(g.objectList.count(), 1u) << c.name;
        for (const Term& t : c.terms) got.push_back(valueOf(g.objectList.front(), t.field));
      }
      EXPECT_EQ(got, expected) << c.name << " seed " << seed;
    }
  }
}

TEST(LanePass, ObjectLanesUseTheirOddsPerDifficulty) {
  // The chance is decided by the first draw of the frame: an object comes
  // exactly for the seeds whose first R(n) is 0, which pins n itself.
  struct Case {
    // odds is the game's difficulty setting and n the range of the draw it leads to. For lanes 9,
    // 15 and 22 the two are equal; the carrier lane 19 is rarer by half, 14 giving 21 and 30
    // giving 45.
    int lane, odds, n;
  };
  const Case cases[] = {{9, 14, 14},  {9, 20, 20},  {9, 30, 30},  {19, 14, 21},
                        {19, 20, 30}, {19, 30, 45}, {22, 20, 20}, {15, 30, 30}};
  for (const Case& c : cases) {
    int hits = 0;
    // A draw of n has n + 1 outcomes, so even the rarest case, n = 45, can expect about 1500 / 46
    // = 32 hits. The check after the loop makes sure that the test saw some.
    for (std::uint32_t seed = 1; seed <= 1500; ++seed) {
      GameState g = playing();
      g.actionOdds = c.odds;
      g.levelLanes[c.lane][20] = '1';
      platform::seedRandom(seed);
      bool expected = platform::random(c.n) == 0;
      // Looking at the first draw used it up; seeding again hands the same draw to the pass.
      platform::seedRandom(seed);
      spawnStep(g, g.mode != Mode::Menu);
      ASSERT_EQ(g.objectList.count(), expected ? 1u : 0u)
          << "lane " << c.lane << " odds " << c.odds << " seed " << seed;
      hits += expected;
    }
    EXPECT_GT(hits, 0) << "lane " << c.lane << " odds " << c.odds;
  }
}

TEST(LanePass, BlankObjectLaneNeverSpawns) {
  GameState g = playing();
  for (int frame = 0; frame < 500; ++frame) spawnStep(g, g.mode != Mode::Menu);
  EXPECT_TRUE(g.objectList.empty());
  EXPECT_TRUE(g.starList.empty());
}

TEST(LanePass, BonusLettersGiveOneBonusPerKilometre) {
  struct Case {
    int lane;
    char letter;
    int kind;
  };
  const Case cases[] = {{5, 'F', kind::kWeaponBonus},
                        {5, 'O', kind::kCardBonus},
                        {6, 'G', kind::kPointsBonus},
                        {7, 'S', kind::kShieldBonus},
                        {8, 'C', kind::kRingBombBonus}};
  for (const Case& c : cases) {
    GameState g = playing();
    // One frame before column 21. The first advanceKm enters it at frame 0, the 101st call enters
    // 22 and the 201st enters 23, so 300 frames cover three columns and give one bonus each.
    g.km = 20;
    g.kmFrame = 99;
    g.levelLanes[c.lane].replace(20, 3, std::string(3, c.letter));  // columns 21 to 23
    for (int frame = 0; frame < 300; ++frame) {
      // The count has to move before the lanes are read, as a letter counts in the frame where
      // kmFrame is 0.
      advanceKm(g, g.mode == Mode::Playing);
      spawnStep(g, g.mode != Mode::Menu);
    }
    ASSERT_EQ(g.objectList.count(), 3u) << c.letter;
    for (const WorldObject& o : g.objectList) {
      EXPECT_EQ(o.kind, c.kind);
      EXPECT_EQ(o.size, 32);
      EXPECT_EQ(o.energy, 1);
      EXPECT_EQ(o.velocity, 30);
      EXPECT_EQ(o.heading, 180);
      EXPECT_EQ(o.spin, 10);
      EXPECT_EQ(o.wobble, 0);
      EXPECT_EQ(o.alpha, 255);
      EXPECT_EQ(o.scoreValue, 0);
    }
  }
}

// All three letters stand in a frame where a right one would count, so an empty list can come just
// from the letters being refused.
TEST(LanePass, BonusLettersAreExactAndFollowTheirLane) {
  GameState g = playing();
  g.kmFrame = 0;
  g.levelLanes[5][20] = 'f';  // lower case is no letter
  g.levelLanes[6][20] = 'F';  // F belongs to lane 5 only
  g.levelLanes[7][20] = 'C';
  spawnStep(g, g.mode != Mode::Menu);
  EXPECT_TRUE(g.objectList.empty());
}

// Name entry freezes the kilometre count, so kmFrame stays at 0 and the letter counts again in
// each frame: five frames, five bonuses.
TEST(LanePass, AGameEndedInABonusFrameKeepsAddingDuringNameEntry) {
  GameState g = playing();
  g.kmFrame = 0;
  enterMode(g, Mode::NameEntry);
  g.levelLanes[7][20] = 'S';
  for (int frame = 0; frame < 5; ++frame) {
    advanceKm(g, g.mode == Mode::Playing);
    spawnStep(g, g.mode != Mode::Menu);
  }
  EXPECT_EQ(g.objectList.count(), 5u);
  EXPECT_EQ(g.km, 21);
}

// worldState leaves the lanes without text, unlike playing(). Missing text reads as 0: star kind 0
// is warp flight, and odds of 0 let the 14 object lanes, 9 to 22, all spawn in each frame.
TEST(LanePass, EmptyColumnsMeanWarpNebulaeAndEveryObjectEveryFrame) {
  GameState g = worldState();
  startPlaying(g);
  g.km = 21;
  g.kmFrame = 7;
  g.starKind = 5;
  platform::seedRandom(3);
  const int frames = 600;
  for (int frame = 0; frame < frames; ++frame) spawnStep(g, g.mode != Mode::Menu);
  EXPECT_EQ(g.starKind, 0);
  EXPECT_EQ(g.starDensity, "");
  EXPECT_EQ(g.titleCode, 0);
  EXPECT_EQ(g.objectList.count(), 14u * frames);
  std::vector<int> firstFrame;
  // The list keeps the order of adding, so its first 14 entries are the first frame's objects, one
  // for each lane from 9 up.
  for (const WorldObject& o : g.objectList) {
    if (firstFrame.size() == 14) break;
    firstFrame.push_back(o.kind);
  }
  std::vector<int> laneOrder = {kind::kTwinGun, kind::kEightWayGun,  kind::kAimer,
                                kind::kMine,    kind::kHomingMine,   kind::kHomingShip,
                                kind::kDodger,  kind::kCarrier,      kind::kFanShooter,
                                kind::kSphere,  kind::kLargeAsteroid};
  EXPECT_TRUE(firstFrame[0] == kind::kAsteroid || firstFrame[0] == kind::kAsteroidB);
  EXPECT_TRUE(firstFrame[1] == kind::kAsteroid || firstFrame[1] == kind::kAsteroidB);
  EXPECT_EQ(firstFrame[2], kind::kSingleGun);
  // Skips the three entries checked above, lanes 9 to 11, and compares lanes 12 to 22 as a whole.
  EXPECT_EQ(std::vector<int>(firstFrame.begin() + 3, firstFrame.end()), laneOrder);
  // One in six per frame: about 100 nebulae, with room to spare.
  EXPECT_GT(g.starList.count(), 60u);
  EXPECT_LT(g.starList.count(), 140u);
  for (const Star& s : g.starList) {
    EXPECT_EQ(s.sprite, sprite::kNebula);
    EXPECT_GE(s.depth, 20);
    EXPECT_LE(s.depth, 60);
  }
}

TEST(LanePass, StarKindAndDensityComeFromTheFirstTwoLanes) {
  GameState g = playing();
  g.levelLanes[1][20] = '4';
  g.levelLanes[2][20] = '7';
  spawnStep(g, g.mode != Mode::Menu);
  EXPECT_EQ(g.starKind, 4);
  EXPECT_EQ(g.starDensity, "7");
  g.km = 41;  // past the end of every lane
  spawnStep(g, g.mode != Mode::Menu);
  EXPECT_EQ(g.starKind, 0);
  EXPECT_EQ(g.starDensity, "");
  // The extremes of int are there because turning a kilometre into a text position must not
  // overflow or reach outside the lane.
  for (int km : {0, -5, INT_MIN, INT_MAX}) {
    g.km = km;
    spawnStep(g, g.mode != Mode::Menu);  // columns before the first read as empty text
    EXPECT_EQ(g.starKind, 0) << km;
  }
}

// Both characters must be digits and the number at least 11, so 10 and a single digit on either
// side of a blank give 0. A latched code starts the timer at 1 within the same frame.
TEST(TitleCodes, OnlyElevenToNinetyNineLatch) {
  struct Case {
    const char* pair;
    int code;
  };
  const Case cases[] = {{"11", 11}, {"61", 61}, {"99", 99}, {"15", 15}, {"10", 0},
                        {"1 ", 0},  {" 1", 0},  {"  ", 0},  {"A1", 0}};
  for (const Case& c : cases) {
    GameState g = playing();
    g.levelLanes[4].replace(20, 2, c.pair);
    spawnStep(g, g.mode != Mode::Menu);
    EXPECT_EQ(g.titleCode, c.code) << '"' << c.pair << '"';
    EXPECT_EQ(g.titleTimer, c.code ? 1 : 0) << '"' << c.pair << '"';
  }
}

// The kilometre stands still because advanceKm is not called, so column 21 is under the pass all
// the time. What lets the lane be read again is the timer at 0 and not the code, which is still 11
// for one frame after the card has run out.
TEST(TitleCodes, TimerLatchesCountsTo500ClearsAndReadsAgainAfter) {
  GameState g = playing();
  g.levelLanes[4].replace(20, 2, "11");
  spawnStep(g, g.mode != Mode::Menu);
  EXPECT_EQ(g.titleCode, 11);
  EXPECT_EQ(g.titleTimer, 1);
  // While the card shows, a new code at the column is not looked at.
  g.levelLanes[4].replace(20, 2, "23");
  for (int frame = 2; frame <= 500; ++frame) spawnStep(g, g.mode != Mode::Menu);
  EXPECT_EQ(g.titleCode, 11);
  EXPECT_EQ(g.titleTimer, 500);
  spawnStep(g, g.mode != Mode::Menu);  // frame 501: cleared, the code still held
  EXPECT_EQ(g.titleCode, 11);
  EXPECT_EQ(g.titleTimer, 0);
  spawnStep(g, g.mode != Mode::Menu);  // frame 502: the lane is read again
  EXPECT_EQ(g.titleCode, 23);
  EXPECT_EQ(g.titleTimer, 1);
}

// A blank title lane must leave the timer at 0; if it counted along with code 0, the next real
// code would go unread until the count ran out.
TEST(TitleCodes, NoCodeClearsTheTimer) {
  GameState g = playing();
  g.titleCode = 0;
  g.titleTimer = 0;
  spawnStep(g, g.mode != Mode::Menu);
  EXPECT_EQ(g.titleCode, 0);
  EXPECT_EQ(g.titleTimer, 0);
}

// In the last row kmFrame goes from -1 to 0, which equals framesPerKm, so one kilometre passes.
// After that the count climbs to 499 without meeting 0 again; a test for "at least" instead of
// "equal" would move on in each frame.
TEST(KilometreCount, AdvancesOnlyWhilePlaying) {
  struct Case {
    Mode mode;
    int framesPerKm, kmFrame, frames;
    int km, kmFrameAfter;
  };
  const Case cases[] = {
      {Mode::Playing, 100, 99, 1, 21, 0},       // the first playing frame moves on
      {Mode::Playing, 100, 99, 101, 22, 0},     // and every 100 frames after
      {Mode::Menu, 100, 99, 500, 20, 99},       // menu: stands still
      {Mode::NameEntry, 100, 40, 500, 20, 40},  // name entry: frozen
      {Mode::Commit, 100, 40, 5, 20, 40},       // commit frame: frozen
      {Mode::Playing, 0, -1, 500, 21, 499},     // no configuration: once, never again
  };
  for (const Case& c : cases) {
    GameState g = worldState();
    enterMode(g, c.mode);
    g.framesPerKm = c.framesPerKm;
    g.kmFrame = c.kmFrame;
    g.km = 20;
    for (int frame = 0; frame < c.frames; ++frame) advanceKm(g, g.mode == Mode::Playing);
    EXPECT_EQ(g.km, c.km) << "mode " << static_cast<int>(c.mode);
    EXPECT_EQ(g.kmFrame, c.kmFrameAfter) << "mode " << static_cast<int>(c.mode);
  }
}

// Frames until rampSpeed stops changing the speed.
int rampUntilSteady(GameState& g) {
  // Compares floats exactly, on purpose: the ramp must come to a value it leaves alone. A ramp
  // that swung between two values would keep this loop running for good. The last call, which
  // changes nothing, is not counted.
  int frames = 0;
  for (;;) {
    float before = g.speed;
    rampSpeed(g, g.mode != Mode::Menu);
    if (g.speed == before) return frames;
    ++frames;
  }
}

// Ninety steps of 0.1 lead from 1 to 10.000002, the rounding error that single precision gathers
// on the way. Going down, ninety steps end just above 1, so one more is taken and the speed rests
// at 0.9000002. Summing in double or setting the speed to a round limit would change these
// figures.
TEST(WarpRamp, ClimbsAndDescendsInSinglePrecisionSteps) {
  GameState g = playing();
  g.starKind = 0;
  EXPECT_EQ(rampUntilSteady(g), 90);
  EXPECT_EQ(g.speed, 10.000002f);
  g.starKind = 3;
  EXPECT_EQ(rampUntilSteady(g), 91);
  EXPECT_EQ(g.speed, 0.9000002f);
}

// After 33 steps the speed is 1 + 3.3 = 4.3. The first frame with a star kind other than 0 must
// already take a step down, without finishing the climb.
TEST(WarpRamp, TurnsBackAtOnceWhenWarpEndsMidClimb) {
  GameState g = playing();
  g.starKind = 0;
  for (int frame = 0; frame < 33; ++frame) rampSpeed(g, g.mode != Mode::Menu);
  float top = g.speed;
  EXPECT_NEAR(top, 4.3f, 1e-4f);
  g.starKind = 2;
  rampSpeed(g, g.mode != Mode::Menu);
  EXPECT_EQ(g.speed, top - 0.1f);
}

// Star kind 0 would mean a climb in a game; the flag passed as false for the menu outweighs it.
TEST(WarpRamp, MenuBringsTheSpeedDownEvenInWarpColumns) {
  GameState g = worldState();
  returnToMenu(g);
  g.starKind = 0;
  g.speed = 10.000002f;
  EXPECT_EQ(rampUntilSteady(g), 91);
  EXPECT_EQ(g.speed, 0.9000002f);
}

TEST(MenuBackground, EveryTemplateAndBonusComesInWithoutReadingTheScript) {
  GameState g = worldState();
  returnToMenu(g);
  // A script text that must not be picked up: starKind is still 0 at the end.
  g.levelLanes[1] = "5";
  platform::seedRandom(11);
  std::set<int> kinds;
  Seen sphereVelocity, sphereHeading, sphereSpin;
  // The rarest arrivals are the bonuses, each with 1 chance in 601, so 90000 frames bring about
  // 150 of each kind.
  for (int frame = 0; frame < 90000; ++frame) {
    spawnStep(g, g.mode != Mode::Menu);
    for (const WorldObject& o : g.objectList) {
      kinds.insert(o.kind);
      if (o.kind == kind::kSphere) {
        sphereVelocity.add(o.velocity);
        sphereHeading.add(o.heading);
        sphereSpin.add(o.spin);
      }
    }
    // Emptied after each frame so that an object is looked at once, and the list does not grow
    // over the long run.
    g.objectList.clear();
  }
  std::set<int> expected = {
      kind::kAsteroid,    kind::kAsteroidB,     kind::kSingleGun,   kind::kTwinGun,
      kind::kEightWayGun, kind::kAimer,         kind::kMine,        kind::kHomingMine,
      kind::kHomingShip,  kind::kDodger,        kind::kCarrier,     kind::kFanShooter,
      kind::kSphere,      kind::kLargeAsteroid, kind::kShieldBonus, kind::kWeaponBonus,
      kind::kPointsBonus, kind::kRingBombBonus, kind::kCardBonus};
  EXPECT_EQ(kinds, expected);
  // The menu's spheres fly in wider and turn, unlike the lane's.
  expectFills(sphereVelocity, {20, 30}, "sphere velocity", 21);
  expectFills(sphereHeading, {160, 200}, "sphere heading", 21);
  expectFills(sphereSpin, {-1, 1}, "sphere spin", 21);
  EXPECT_EQ(g.starKind, 0);
  EXPECT_TRUE(g.starList.empty());
}

TEST(MenuBackground, ChancesAreOneIn601ForBonusesAndOneIn301ForObjects) {
  GameState g = worldState();
  returnToMenu(g);
  platform::seedRandom(5);
  const int frames = 60000;
  int bonuses = 0, objects = 0;
  for (int frame = 0; frame < frames; ++frame) {
    spawnStep(g, g.mode != Mode::Menu);
    // Splits by id: bonus kinds have the ids from kFirstBonus up, so a new opponent kind has to
    // get an id below it.
    for (const WorldObject& o : g.objectList) (o.kind >= kind::kFirstBonus ? bonuses : objects)++;
    g.objectList.clear();
  }
  // Expected 5 * 60000 / 601 = 499 and 14 * 60000 / 301 = 2791.
  EXPECT_GT(bonuses, 400);
  EXPECT_LT(bonuses, 600);
  EXPECT_GT(objects, 2550);
  EXPECT_LT(objects, 3030);
}

TEST(MenuBackground, TheSphereDrawsItsOwnTerms) {
  // Behind the menu every template has its 1 in 301 chance in lane order;
  // the sphere (lane 21) is the thirteenth chance after five bonus chances.
  for (std::uint32_t seed = 1;; ++seed) {
    platform::seedRandom(seed);
    bool onlySphere = true;
    // Once a chance comes up, the && skips the remaining draws. That does no harm, since such a
    // seed is thrown away.
    for (int i = 0; i < 5; ++i) onlySphere = onlySphere && platform::random(600) != 0;
    for (int lane = 9; lane <= 20; ++lane) onlySphere = onlySphere && platform::random(300) != 0;
    // The sphere's chance is drawn here, and just for a seed that has passed so far, so for the
    // seed that is kept the generator now stands right before the sphere's x.
    if (!onlySphere || platform::random(300) != 0) continue;
    float x = static_cast<float>(1074 + platform::random(200));
    float y = static_cast<float>(platform::random(768));
    float velocity = static_cast<float>(20 + platform::random(10));
    float heading = static_cast<float>(160 + platform::random(40));
    float rotation = static_cast<float>(platform::random(359));
    float spin = static_cast<float>(-1 + platform::random(2));

    GameState g = worldValues();
    returnToMenu(g);
    // Seeded after the state is set up, so nothing done there can shift the draws.
    platform::seedRandom(seed);
    spawnStep(g, g.mode != Mode::Menu);
    // Lane 22 comes after the sphere and may add a large asteroid in the same frame, so more than
    // one object is allowed; the sphere is still at the front.
    ASSERT_GE(g.objectList.count(), 1u);
    const WorldObject& o = g.objectList.front();
    EXPECT_EQ(o.kind, kind::kSphere);
    EXPECT_EQ(o.x, x);
    EXPECT_EQ(o.y, y);
    EXPECT_EQ(o.velocity, velocity);
    EXPECT_EQ(o.heading, heading);
    EXPECT_EQ(o.rotation, rotation);
    EXPECT_EQ(o.spin, spin);
    return;
  }
}

// The start kilometre is one before the level's first column, 119 for level 2, whose card stands
// at 120. The cursor is the position of the next table entry counted from 0, so after level 5 it
// points past the last one. Levels below 1 act as 1 and levels above 5 as 5.
TEST(StartLevel, SetsTheTableEntryAndTheCursorBehindIt) {
  struct Case {
    int level, km, cursor;
  };
  const Case cases[] = {{1, 20, 1}, {2, 119, 2}, {3, 194, 3}, {4, 314, 4},      {5, 413, 5},
                        {0, 20, 1}, {-7, 20, 1}, {6, 413, 5}, {INT_MAX, 413, 5}};
  for (const Case& c : cases) {
    GameState g = worldState();
    g.kmFrame = 99;
    startAtLevel(g, c.level);
    EXPECT_EQ(g.km, c.km) << "level " << c.level;
    EXPECT_EQ(g.levelCursor, c.cursor) << "level " << c.level;
    // Starting a level leaves the frame count alone. At 99 of 100 the next playing frame moves on
    // into the level's first column.
    EXPECT_EQ(g.kmFrame, 99);
  }
}

// One frame of the developer chord: both Shift keys plus the named keys
// held, then a frame with only the chord, in which those keys count as
// released.
void pressWithChord(GameState& g, std::vector<int> keys) {
  std::vector<int> held = {42, 54};
  held.insert(held.end(), keys.begin(), keys.end());
  // Two frames are needed because a key acts when it is let go: the first frame holds it, the
  // second has just the Shift keys down.
  headless::queueInput({headless::FrameInput{held}, headless::FrameInput{{42, 54}}});
  for (int frame = 0; frame < 2; ++frame) {
    // Each poll takes the next queued frame, so it has to come before the check.
    platform::pollInput();
    checkLevelSkipKeys(g);
  }
}

TEST(LevelSkipChord, RightJumpsThroughTheLevelsAndStaysOnTheLast) {
  GameState g = worldState();
  startPlaying(g);
  g.titleTimer = 321;
  std::vector<int> kms;
  for (int press = 0; press < 7; ++press) {
    pressWithChord(g, {205});
    kms.push_back(g.km);
  }
  // The cursor starts at entry 0, so the first press leads to level 1 and not to level 2. From the
  // fifth press on the last entry is used again.
  EXPECT_EQ(kms, (std::vector<int>{20, 119, 194, 314, 413, 413, 413}));
  // A timer left running would keep the title lane from being read, and the new level's card would
  // be missed.
  EXPECT_EQ(g.titleTimer, 0);

  // startAtLevel leaves the cursor at 3, the entry of level 4, so the two ways of changing level
  // fit together.
  startAtLevel(g, 3);
  pressWithChord(g, {205});
  EXPECT_EQ(g.km, 314);

  g.levelCursor = -4;  // whatever a cursor holds, the table is never left
  pressWithChord(g, {205});
  EXPECT_EQ(g.km, 20);
}

// A press changes the weapon by 10, and the steps stop at 150 and at 10.
TEST(LevelSkipChord, UpAndDownStepTheWeaponWithinItsLevels) {
  GameState g = worldState();
  g.weapon = 140;
  pressWithChord(g, {200});
  EXPECT_EQ(g.weapon, 150);
  pressWithChord(g, {200});
  EXPECT_EQ(g.weapon, 150);
  g.weapon = 20;
  pressWithChord(g, {208});
  EXPECT_EQ(g.weapon, 10);
  pressWithChord(g, {208});
  EXPECT_EQ(g.weapon, 10);
}

TEST(LevelSkipChord, NeedsBothShiftKeys) {
  struct Case {
    std::vector<int> held;
  };
  const Case cases[] = {{{42}}, {{54}}, {{}}};
  for (const Case& c : cases) {
    GameState g = worldState();
    g.km = 77;
    g.weapon = 50;
    std::vector<int> held = c.held;
    held.push_back(205);
    held.push_back(200);
    // The second frame lets go of Right and Up, so the missing Shift is the one thing that holds
    // the skip back.
    headless::queueInput({headless::FrameInput{held}, headless::FrameInput{c.held}});
    for (int frame = 0; frame < 2; ++frame) {
      platform::pollInput();
      checkLevelSkipKeys(g);
    }
    EXPECT_EQ(g.km, 77);
    EXPECT_EQ(g.weapon, 50);
  }
}

// The frame reads the chord only outside name entry; in a game it skips to
// the next level and raises the weapon.
TEST(LevelSkipChord, TheFrameIgnoresItDuringNameEntry) {
  struct Case {
    const char* mode;
    int gameOverPhase;
    bool skips;
  };
  for (const Case c : {Case{"playing", 0, true}, Case{"name entry", 1, false}}) {
    SCOPED_TRACE(c.mode);
    frame_runner::Scene scene;
    scene.input = {headless::FrameInput{{key::kLeftShift, key::kRightShift, key::kRight, key::kUp}},
                   headless::FrameInput{{key::kLeftShift, key::kRightShift}}};
    frame_runner::Runner runner(scene);
    GameState& g = runner.g;
    enterMode(g, c.gameOverPhase == 1 ? Mode::NameEntry : Mode::Playing);
    g.km = 77;
    // Points at the table entry for level 2, the one the check below compares with.
    g.levelCursor = 1;
    g.weapon = 50;
    // Set below the weapon in hand: the chord still has to raise it from 50 to 60.
    g.maxWeapon = 10;
    runner.run(2);
    // Compares two truths, so one line covers both cases: the jump must happen in a game and must
    // not happen during name entry.
    EXPECT_EQ(g.km == levelStartKm[1], c.skips) << g.km;
    EXPECT_EQ(g.weapon == 60, c.skips) << g.weapon;
  }
}

// Right and Up are let go in the second frame, before the Shift keys go down in the third. Their
// release must not be kept and acted on once the chord is held.
TEST(LevelSkipChord, AKeyLetGoBeforeTheChordDoesNotCount) {
  GameState g = worldState();
  g.km = 77;
  g.weapon = 50;
  headless::queueInput({headless::FrameInput{{205, 200}}, headless::FrameInput{{}},
                        headless::FrameInput{{42, 54}}, headless::FrameInput{{42, 54}}});
  for (int frame = 0; frame < 4; ++frame) {
    platform::pollInput();
    checkLevelSkipKeys(g);
  }
  EXPECT_EQ(g.km, 77);
  EXPECT_EQ(g.weapon, 50);
}

}  // namespace
