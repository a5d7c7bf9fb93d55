// The autopilot against small fixtures of the real game: it keeps its hand
// within bounds, gets out of the way, spares the letters it wants, and the
// flight tells what dealt the last hit by looking at the state only.
#include "journey/autopilot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/game_state.h"
#include "core/ids.h"
#include "journey/flight.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "shell/frame.h"
#include "support/play_state.h"
#include "support/world_state.h"

namespace {

using journey::Autopilot;
using journey::Skill;

// A running game in an empty journey with the ship at (300, 384).
GameState emptyGame() {
  headless::reset();
  headless::setLogging(false);
  GameState g = playingState();
  blankLanes(g, 600);
  for (char& c : g.levelLanes[1]) c = '1';  // stars, no warp
  g.km = 30;
  g.cursorX = 300;
  g.cursorY = 384;
  platform::seedRandom(3);
  return g;
}

WorldObject asteroid(float x, float y, float velocity) {
  WorldObject o;
  o.kind = kind::kAsteroid;
  o.size = 40;
  o.energy = 600;  // too tough to be shot away in the test
  o.x = x;
  o.y = y;
  o.velocity = velocity;
  o.heading = 180;
  o.alpha = kIntact;
  o.scoreValue = 2;
  return o;
}

WorldObject bonus(float x, float y) {
  WorldObject o = asteroid(x, y, 30);
  o.kind = kind::kPointsBonus;
  o.size = 32;
  o.energy = 1;
  o.scoreValue = 0;
  return o;
}

// Flies n frames; false as soon as the hand moved further than it can.
bool flyFrames(GameState& g, Autopilot& pilot, int n, float maxStep) {
  for (int i = 0; i < n; ++i) {
    headless::FrameInput in = pilot.decide(g);
    if (std::abs(in.dx) > maxStep + 0.5f || std::abs(in.dy) > maxStep + 0.5f) return false;
    headless::queueInput(in);
    runFrame(g);
  }
  return true;
}

TEST(Autopilot, GetsOutOfTheWayOfWhatComesAtIt) {
  for (Skill skill : {Skill::Novice, Skill::Expert}) {
    GameState g = emptyGame();
    // Straight at the ship, 4 px a frame, seen from 250 px away.
    g.objectList.add(asteroid(550, 384, 40));
    Autopilot pilot(skill);
    EXPECT_TRUE(flyFrames(g, pilot, 150, journey::traitsOf(skill).maxStep)) << skillName(skill);
    EXPECT_EQ(g.weapon, 20) << skillName(skill);
    EXPECT_EQ(g.mode, Mode::Playing) << skillName(skill);
  }
}

TEST(Autopilot, OnlyTheExpertLetsALetterInLinePass) {
  for (Skill skill : {Skill::Novice, Skill::Expert}) {
    GameState g = emptyGame();
    g.objectList.add(bonus(600, 384));
    Autopilot pilot(skill);
    EXPECT_EQ(pilot.decide(g).left, skill == Skill::Novice) << skillName(skill);
  }
  GameState g = emptyGame();
  g.objectList.add(bonus(600, 600));
  Autopilot pilot(Skill::Expert);
  EXPECT_TRUE(pilot.decide(g).left) << "a letter out of line is no reason to stop";
}

TEST(Autopilot, TheExpertFetchesALetterTheNoviceIgnores) {
  for (Skill skill : {Skill::Novice, Skill::Expert}) {
    GameState g = emptyGame();
    g.objectList.add(bonus(700, 200));
    Autopilot pilot(skill);
    flyFrames(g, pilot, 200, journey::traitsOf(skill).maxStep);
    EXPECT_EQ(g.points, skill == Skill::Expert ? 20 : 0) << skillName(skill);
  }
}

TEST(Autopilot, OnlyThePilotsThatPredictStepOutOfAShotsWay) {
  struct Case {
    Skill skill;
    bool hit;
  };
  // A gun shot 180 px ahead on the line of a ship at the newcomer's resting
  // place: a predicting pilot moves off the line; the newcomer takes the
  // shot for standing where it was seen.
  const Case cases[] = {{Skill::Expert, false}, {Skill::Novice, false}, {Skill::Newcomer, true}};
  for (const Case& c : cases) {
    GameState g = emptyGame();
    g.cursorX = 200;
    g.shotList.add(Shot{sprite::kGunShot, 380, 384, 8, 180, 0, 5, 2, 1});
    g.ringBomb = 0;  // no bomb to clear the shot away
    Autopilot pilot(c.skill, 5);
    flyFrames(g, pilot, 60, journey::traitsOf(c.skill).maxStep);
    EXPECT_EQ(g.weapon < 20, c.hit) << skillName(c.skill);
  }
}

TEST(Autopilot, TheNewcomersUnsteadyHandRepeatsPerSeedAndSweepsWithFireHeld) {
  auto hand = [](std::uint32_t seed) {
    GameState g = emptyGame();
    Autopilot pilot(Skill::Newcomer, seed);
    std::vector<std::pair<int, int>> moves;
    int top = g.cursorY, bottom = g.cursorY;
    for (int i = 0; i < 400; ++i) {
      headless::FrameInput in = pilot.decide(g);
      EXPECT_TRUE(in.left) << "frame " << i;
      moves.push_back({in.dx, in.dy});
      headless::queueInput(in);
      runFrame(g);
      top = std::min(top, g.cursorY);
      bottom = std::max(bottom, g.cursorY);
    }
    // With nothing near it sweeps most of the screen's height.
    EXPECT_GT(bottom - top, 400) << "seed " << seed;
    return moves;
  };
  std::vector<std::pair<int, int>> first = hand(21);
  EXPECT_EQ(hand(21), first);
  EXPECT_NE(hand(22), first);
}

TEST(Autopilot, TheNewcomerFetchesOnlyACloseLetterWithNothingNear) {
  struct Case {
    const char* name;
    float letterX, letterY;
    bool rockNear;
    int points;
  };
  const Case cases[] = {
      {"close, nothing near", 450, 300, false, 20},
      {"far off its line", 700, 700, false, 0},
      {"close, but a rock is near", 450, 300, true, 0},
  };
  for (const Case& c : cases) {
    GameState g = emptyGame();
    g.objectList.add(bonus(c.letterX, c.letterY));
    // A rock that keeps its distance: it sits still in the newcomer's view.
    if (c.rockNear) g.objectList.add(asteroid(260, 470, 0));
    Autopilot pilot(Skill::Newcomer, 11);
    flyFrames(g, pilot, 200, journey::traitsOf(Skill::Newcomer).maxStep);
    EXPECT_EQ(g.points, c.points) << c.name;
  }
}

TEST(Autopilot, TheParkedShipNeverMovesFiresOrBombs) {
  struct Case {
    const char* name;
    WorldObject object;
  };
  // What makes every other pilot move, fire or bomb: a rock coming at it,
  // a letter close by.
  const Case cases[] = {
      {"rock coming", asteroid(500, 384, 40)},
      {"letter close", bonus(400, 300)},
  };
  for (const Case& c : cases) {
    GameState g = emptyGame();
    g.objectList.add(c.object);
    const int x = g.cursorX, y = g.cursorY, bombs = g.ringBomb;
    Autopilot pilot(Skill::Parked, 4);
    for (int i = 0; i < 120 && g.mode == Mode::Playing; ++i) {
      headless::FrameInput in = pilot.decide(g);
      EXPECT_TRUE(in.dx == 0 && in.dy == 0 && !in.left && !in.right) << c.name << ", frame " << i;
      headless::queueInput(in);
      runFrame(g);
    }
    EXPECT_EQ(g.cursorX, x) << c.name;
    EXPECT_EQ(g.cursorY, y) << c.name;
    EXPECT_EQ(g.ringBomb, bombs) << c.name;
  }
}

TEST(FlightCause, TheLastHitIsReadFromWhatItLeftBehind) {
  struct Case {
    const char* name;
    bool object;  // else a shot
    int kindOrSprite;
    float power;
    const char* expected;
  };
  const Case cases[] = {
      {"rammed asteroid", true, kind::kAsteroid, 0, "asteroid"},
      {"rammed asteroid of the other picture", true, kind::kAsteroidB, 0, "asteroid"},
      {"rammed fan shooter", true, kind::kFanShooter, 0, "fan_shooter"},
      {"twin gun shot", false, sprite::kTwinGunShot, 3, "shot_twin"},
      {"fan shot", false, sprite::kRingShot, 1, "shot_fan"},
      {"sphere ring shot", false, sprite::kRingShot, 6, "shot_ring"},
  };
  for (const Case& c : cases) {
    GameState g = emptyGame();
    if (c.object) {
      WorldObject o = asteroid(310, 384, 0);
      o.kind = c.kindOrSprite;
      o.size = 32;
      g.objectList.add(o);
    } else {
      g.shotList.add(Shot{c.kindOrSprite, 330, 380, 8, 180, 0, 5, c.power, 1});
    }
    int before = g.weapon;
    headless::queueInput(headless::FrameInput{});
    runFrame(g);
    ASSERT_LT(g.weapon, before) << c.name;
    EXPECT_STREQ(journey::causeName(journey::causeOfHit(g, before - g.weapon)), c.expected)
        << c.name;
  }
}

TEST(FlightCause, NamesReadBackFromTheTable) {
  struct Case {
    const char* written;
    const char* read;
  };
  const Case cases[] = {
      {"none", "none"},         {"asteroid", "asteroid"},    {"small_asteroid", "small_asteroid"},
      {"shot_fan", "shot_fan"}, {"shot_ring", "shot_ring"},  {"shrapnel", "shrapnel"},
      {"unknown", "unknown"},   {"weapon_bonus", "unknown"}, {"no_such_thing", "unknown"},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(journey::causeName(journey::causeFromName(c.written)), c.read) << c.written;
  EXPECT_EQ(journey::causeFromName("none"), journey::Cause::None);
}

}  // namespace
