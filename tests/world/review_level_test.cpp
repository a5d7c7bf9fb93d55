// Second look at the lane pass: every random term of a template is its own
// draw, taken in the order of the object's fields, so the same seed gives
// the same journey. Ranges alone cannot show a swapped pair of draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_state.h"
#include "platform/platform.h"
#include "support/world_state.h"
#include "world/level.h"

namespace {

// One random term: the field it feeds, its base and its range.
enum class Field { Kind, Size, X, Y, Velocity, Heading, Rotation, Spin, Depth };
struct Term {
  Field field;
  int base, n;
};

struct DrawCase {
  const char* name;
  int lane;
  char letter;  // what the lane holds at column 21
  int inGame;
  std::vector<Term> terms;  // after the chance draw, in draw order
  int chance;               // n of the chance draw; -1: none in the lane pass
};

const Term kX{Field::X, 1074, 200};
const Term kY{Field::Y, 0, 768};

const std::vector<DrawCase> kCases = {
    {"asteroid lane 9",
     9,
     '0',
     1,
     {{Field::Kind, 2011, 1},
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
     1,
     {{Field::Kind, 2011, 1},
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
     1,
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
     1,
     {kX,
      kY,
      {Field::Velocity, 10, 10},
      {Field::Heading, 160, 40},
      {Field::Rotation, 0, 359},
      {Field::Spin, -2, 4}},
     30},
    {"bonus lane 7", 7, 'S', 1, {kX, kY, {Field::Rotation, 0, 359}}, -1},
    {"nebula lane 3", 3, '4', 1, {kX, kY, {Field::Depth, 20, 40}}, 9},
};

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

TEST(ReviewLaneDraws, EachTemplateDrawsItsTermsInFieldOrder) {
  for (const DrawCase& c : kCases) {
    for (std::uint32_t seed : {3u, 40u, 555u}) {
      GameState g = worldValues();
      blankLanes(g);
      g.inGame = c.inGame;
      g.km = 21;
      g.kmFrame = 0;
      g.levelLanes[c.lane][20] = c.letter;

      // Replay: a seed whose chance draw comes up, then the terms.
      platform::seedRandom(seed);
      if (c.chance >= 0) {
        while (platform::random(c.chance) != 0) platform::seedRandom(++seed);
        platform::seedRandom(seed);
        platform::random(c.chance);
      }
      std::vector<float> expected;
      for (const Term& t : c.terms)
        expected.push_back(static_cast<float>(t.base + platform::random(t.n)));

      platform::seedRandom(seed);
      spawnStep(g);
      std::vector<float> got;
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

TEST(ReviewLaneDraws, TheMenuSphereDrawsItsOwnTerms) {
  // Behind the menu every template has its 1 in 301 chance in lane order;
  // the sphere (lane 21) is the thirteenth chance after five bonus chances.
  for (std::uint32_t seed = 1;; ++seed) {
    platform::seedRandom(seed);
    bool onlySphere = true;
    for (int i = 0; i < 5; ++i) onlySphere = onlySphere && platform::random(600) != 0;
    for (int lane = 9; lane <= 20; ++lane) onlySphere = onlySphere && platform::random(300) != 0;
    if (!onlySphere || platform::random(300) != 0) continue;
    float x = static_cast<float>(1074 + platform::random(200));
    float y = static_cast<float>(platform::random(768));
    float velocity = static_cast<float>(20 + platform::random(10));
    float heading = static_cast<float>(160 + platform::random(40));
    float rotation = static_cast<float>(platform::random(359));
    float spin = static_cast<float>(-1 + platform::random(2));

    GameState g = worldValues();
    g.inGame = 0;
    platform::seedRandom(seed);
    spawnStep(g);
    ASSERT_GE(g.objectList.count(), 1u);
    const WorldObject& o = g.objectList.front();
    EXPECT_EQ(o.kind, 2121);
    EXPECT_EQ(o.x, x);
    EXPECT_EQ(o.y, y);
    EXPECT_EQ(o.velocity, velocity);
    EXPECT_EQ(o.heading, heading);
    EXPECT_EQ(o.rotation, rotation);
    EXPECT_EQ(o.spin, spin);
    return;
  }
}

}  // namespace
