#include "core/rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include "core/game_rules.h"
#include "core/game_state.h"
#include "core/ids.h"

namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

struct LaneCase {
  std::string text;
  std::int32_t value;
};

TEST(LaneNumber, FollowsTheGamesOwnDigitRule) {
  // A blank is worth 240, not nothing; codes below '0' wrap around 256; only
  // the first minus negates, a second one is a digit worth 253.
  const LaneCase cases[] = {
      {"61", 61},     {" ", 240}, {"1 ", 250},   {" 1", 2401},       {"A", 17},
      {"1a", 59},     {"-2", -2}, {"", 0},       {"7", 7},           {"-", 0},
      {"--5", -2535}, {"/", 255}, {"\xFF", 207}, {"0000000042", 42},
  };
  for (const LaneCase& c : cases) EXPECT_EQ(laneNumber(c.text), c.value) << '"' << c.text << '"';
}

// Hand-edited lanes and configuration lines can be any length; the sum must
// come out as 32-bit two's-complement arithmetic gives it (the sanitizer
// build turns any signed overflow here into a failure).
TEST(LaneNumber, LongTextsWrapAtThirtyTwoBits) {
  const LaneCase cases[] = {
      {"2147483647", 2147483647},
      {"2147483648", kIntMin},
      {"-2147483648", kIntMin},
      {"4294967296", 0},
      {"99999999999", 1215752191},
      {std::string(1000, '9'), -1},  // 10^1000 - 1, and 2^32 divides 10^1000
      {"-" + std::string(1000, '9'), 1},
      {std::string(100, 'Z'), -1431655770},
  };
  for (const LaneCase& c : cases)
    EXPECT_EQ(laneNumber(c.text), c.value) << c.text.size() << " bytes: " << c.text.substr(0, 12);
}

TEST(Roundi, HalvesGoToTheEvenNeighbour) {
  const struct {
    float in;
    int out;
  } cases[] = {{0.5f, 0},   {1.5f, 2},   {2.5f, 2},  {3.5f, 4},  {-0.5f, 0},
               {-1.5f, -2}, {-2.5f, -2}, {2.49f, 2}, {2.51f, 3}, {-7.0f, -7}};
  for (const auto& c : cases) {
    EXPECT_EQ(roundi(c.in), c.out) << c.in;
    EXPECT_EQ(roundi(static_cast<double>(c.in)), c.out) << c.in << " as double";
  }
}

TEST(Roundi, OutOfRangeSaturatesAndNanGivesZero) {
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(roundi(1e10f), kIntMax);
  EXPECT_EQ(roundi(-1e10f), kIntMin);
  EXPECT_EQ(roundi(inf), kIntMax);
  EXPECT_EQ(roundi(-inf), kIntMin);
  EXPECT_EQ(roundi(std::nanf("")), 0);
  EXPECT_EQ(roundi(2147483647.5), kIntMax);  // rounds to 2^31, one past the top
  EXPECT_EQ(roundi(-2147483648.4), kIntMin);
  EXPECT_EQ(roundi(2147483520.0f), 2147483520);  // the largest float below 2^31 fits
  EXPECT_EQ(roundi(std::nan("")), 0);
}

TEST(WrappingArithmetic, GivesTwosComplementResults) {
  EXPECT_EQ(wrapAdd(kIntMax, 1), kIntMin);
  EXPECT_EQ(wrapAdd(kIntMin, -1), kIntMax);
  EXPECT_EQ(wrapAdd(-5, 3), -2);
  EXPECT_EQ(wrapMul(65536, 65536), 0);
  EXPECT_EQ(wrapMul(kIntMin, -1), kIntMin);
  EXPECT_EQ(wrapMul(kIntMax, 20), -20);
  EXPECT_EQ(wrapMul(-3, 20), -60);
}

TEST(Cp1252Literal, WritesOneBytePerCharacter) {
  EXPECT_EQ("ZURÜCK"_cp, std::string("ZUR\xDC"
                                     "CK"));
  EXPECT_EQ("höher."_cp, std::string("h\xF6her."));
  EXPECT_EQ("ÄÖÜß"_cp, std::string("\xC4\xD6\xDC\xDF"));
  EXPECT_EQ(""_cp, std::string());
  EXPECT_EQ(
      "A\xC2\xA0"
      "B"_cp,
      std::string("A\xA0"
                  "B"));  // no-break space, the lowest of them
}

TEST(RandomDraw, CoversZeroToNInclusive) {
  platform::seedRandom(12345);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = R(9);
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 9);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 10u);  // both ends come up: n + 1 values
  for (int i = 0; i < 100; ++i) ASSERT_EQ(R(0), 0);
}

TEST(RandomDraw, SameSeedSameSequence) {
  auto draw = [](std::uint32_t seed) {
    platform::seedRandom(seed);
    std::string s;
    for (int i = 0; i < 20; ++i) s += std::to_string(R(1000)) + ",";
    return s;
  };
  EXPECT_EQ(draw(7), draw(7));
  EXPECT_NE(draw(7), draw(8));
}

// The shared phase that wobble, carrier launches and spinning quads read:
// a wrap at the wrong value or an odd step would move every one of them.
TEST(SpinPhase, TakesTheEvenValuesBelowAFullTurnAndStartsOver) {
  std::set<int> seen;
  int a = 0;
  for (int frame = 1; frame <= 180; ++frame) {
    a = nextSpinAngle(a, 1);
    ASSERT_GE(a, 0) << frame;
    ASSERT_LT(a, 360) << frame;
    ASSERT_EQ(a % 2, 0) << frame;
    seen.insert(a);
  }
  EXPECT_EQ(a, 0) << "back at 0 after 180 frames";
  EXPECT_EQ(seen.size(), 180u);
  EXPECT_EQ(nextSpinAngle(358, 1), 0);
  EXPECT_EQ(nextSpinAngle(178, 1), 180);
}

GameState movingState(float speed) {
  GameState g;
  g.degToRad = 0.017453292f;
  g.timeStep = 1;
  g.speed = speed;
  return g;
}

// Objects drift a tenth of their velocity per frame at speed 1 and ten
// times that in a warp; shots fly their full velocity either way.
TEST(MovementStep, ObjectsScaleWithTheGameSpeedAndShotsDoNot) {
  const struct {
    float speed, heading, velocity, dx, dy;
  } cases[] = {
      {1, 0, 20, 2, 0},
      {10, 0, 20, 20, 0},
      {1, 90, 30, 0, 3},
      {10, 180, 30, -30, 0},
  };
  for (const auto& c : cases) {
    GameState g = movingState(c.speed);
    WorldObject o;
    o.heading = c.heading;
    o.velocity = c.velocity;
    const Step d = objectStep(g, o);
    EXPECT_NEAR(d.dx, c.dx, 1e-4f) << c.speed << " " << c.heading;
    EXPECT_NEAR(d.dy, c.dy, 1e-4f) << c.speed << " " << c.heading;

    Shot s;
    s.heading = c.heading;
    s.velocity = 8;
    const Step f = shotStep(g, s);
    EXPECT_NEAR(std::hypot(f.dx, f.dy), 8.0f, 1e-4f) << "a shot at speed " << c.speed;
  }

  GameState warp = movingState(10);
  WorldObject o;
  o.x = 100;
  o.y = 200;
  o.velocity = 20;
  o.heading = 90;
  o.spin = 3;
  moveObject(warp, o);
  EXPECT_NEAR(o.x, 100.0f, 1e-4f);
  EXPECT_NEAR(o.y, 220.0f, 1e-4f);
  EXPECT_FLOAT_EQ(o.rotation, 15.0f) << "half the spin, times the speed";
}

// The autopilot steers clear of these, and only these hurt the ship.
TEST(LiveHostileShot, IsFlyingHostileAndArmed) {
  const struct {
    int hostile, age;
    float power;
    bool live;
  } cases[] = {
      {1, 0, 2, true},  {0, 0, 2, false}, {1, 1, 2, false},
      {1, 3, 2, false}, {1, 0, 0, false}, {1, 0, -1, false},
  };
  for (const auto& c : cases) {
    Shot s;
    s.hostile = c.hostile;
    s.age = c.age;
    s.power = c.power;
    EXPECT_EQ(isLiveHostileShot(s), c.live) << c.hostile << " " << c.age << " " << c.power;
  }
}

TEST(TrailPiece, StaysWhereItsShotWasAndIsKnownFromASpentShot) {
  GameState g = movingState(1);
  Shot s;
  s.sprite = sprite::kGunShot;
  s.x = 300;
  s.y = 200;
  s.velocity = 8;
  s.heading = 180;
  s.power = 2;
  s.hostile = 1;
  const Step d = shotStep(g, s);
  s.x += d.dx;
  s.y += d.dy;
  dropTrailPiece(g, s, d);

  ASSERT_EQ(g.shotList.count(), 1u);
  const Shot& piece = *g.shotList.begin();
  EXPECT_FLOAT_EQ(piece.x, 300.0f);
  EXPECT_FLOAT_EQ(piece.y, 200.0f);
  EXPECT_EQ(piece.sprite, sprite::kGunShot + 1) << "the next picture of its strip";
  EXPECT_EQ(piece.fadeEnd, 5);
  EXPECT_FLOAT_EQ(piece.heading, 180.0f);
  EXPECT_FLOAT_EQ(piece.velocity, 8.0f);
  EXPECT_FLOAT_EQ(piece.power, 2.0f);
  EXPECT_EQ(piece.hostile, 1);
  EXPECT_FALSE(isLiveHostileShot(piece)) << "a trail piece never hurts";

  EXPECT_TRUE(isTrailPieceOf(piece, sprite::kGunShot));
  EXPECT_FALSE(isTrailPieceOf(piece, sprite::kTwinGunShot));
  Shot spent = s;
  spent.age = 1;  // a shot that hit keeps its own picture as it starts to fade
  EXPECT_FALSE(isTrailPieceOf(spent, sprite::kGunShot));
  // One fade step on, the spent shot shows the picture a trail piece starts
  // with; only its age tells them apart.
  spent.sprite = sprite::kGunShot + 1;
  spent.age = 2;
  EXPECT_FALSE(isTrailPieceOf(spent, sprite::kGunShot));
}

}  // namespace
