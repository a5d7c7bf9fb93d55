// The ship in a running game, frame by frame: how often it fires, when it
// cannot, the ring bomb, shooting something down and being shot down.
#include <gtest/gtest.h>

#include <vector>

#include "core/ids.h"
#include "core/spawn.h"
#include "support/play_session.h"

namespace {

using play_session::kEnter;
using play_session::quietLevelScript;
using play_session::Session;

class PlayWeapons : public ::testing::Test {
 protected:
  // "SPIELEN", "NEUES SPIEL" by keys, so no volley goes off on the way in,
  // then the pointer to the middle of the screen.
  void SetUp() override {
    s.frame();
    s.press(kEnter);
    s.press(kEnter);
    ASSERT_EQ(s.g.mode, Mode::Playing);
    s.moveTo(400, 400);
    ASSERT_LT(s.g.speed, 1.2f);
  }
  static int flyingPlayerShots(const GameState& g) {
    int n = 0;
    for (const Shot& shot : g.shotList) n += shot.hostile == 0 && shot.age == 0 ? 1 : 0;
    return n;
  }
  // Frames (counted from 0) in which the weapon's fire sound played, with the
  // left button held as `held` says.
  std::vector<int> volleys(int frames, bool (*held)(int)) {
    std::vector<int> out;
    for (int i = 0; i < frames; ++i) {
      s.frame(buttons(held(i)));
      for (int clip : Session::clips())
        if (clip == s.g.weapon / 10) out.push_back(i);
    }
    return out;
  }

  Session s{quietLevelScript()};
};

TEST_F(PlayWeapons, HoldingFiresAtTheCadenceOfTheFireRate) {
  struct Case {
    int fireRate;
    std::vector<int> frames;
  };
  for (const Case& c :
       {Case{2, {0, 24, 48}}, Case{3, {0, 16, 32, 48}}, Case{4, {0, 12, 24, 36, 48}}}) {
    SCOPED_TRACE(c.fireRate);
    s.g.fireRate = c.fireRate;
    s.g.fireCounter = 0;
    EXPECT_EQ(volleys(60, [](int) { return true; }), c.frames);
    s.frames(30);  // let go: the counter runs out
    ASSERT_EQ(s.g.fireCounter, 0);
  }
}

TEST_F(PlayWeapons, ATapStillRunsTheWholeCycle) {
  EXPECT_EQ(volleys(40, [](int i) { return i == 0 || i >= 5; }), (std::vector<int>{0, 24}));
}

TEST_F(PlayWeapons, NoVolleysDuringWarpSpeedWhileTheCounterKeepsRunning) {
  s.g.speed = 5.0f;  // coming out of warp, 0.1 slower every frame
  int firstVolley = -1;
  for (int i = 0; i < 80 && firstVolley < 0; ++i) {
    s.frame(buttons(true));
    bool fast = s.g.speed >= 1.2f;  // the ramp ran before the ship in this frame
    if (flyingPlayerShots(s.g) > 0) firstVolley = i;
    if (fast) {
      EXPECT_EQ(flyingPlayerShots(s.g), 0) << "frame " << i;
    }
  }
  ASSERT_GE(firstVolley, 0);
  EXPECT_LT(s.g.speed, 1.2f);
  EXPECT_GT(firstVolley, 30);
}

TEST_F(PlayWeapons, RingBombFiresSeventyTwoShotsOnce) {
  s.g.ringBomb = 1;
  s.frame(buttons(false, true));
  EXPECT_EQ(flyingPlayerShots(s.g), 72);
  EXPECT_EQ(s.g.ringBomb, 0);
  EXPECT_TRUE(Session::clips().empty()) << "the ring goes off without a sound";
  s.frames(8, buttons(false, true));
  EXPECT_EQ(flyingPlayerShots(s.g), 72) << "holding the button does not fire again";
}

TEST_F(PlayWeapons, ShootingAnAsteroidDownScoresWithPopupAndSound) {
  // Still and in line with the upper gun, which hits for weapon / 10 = 2.
  standingObject(s.g, kind::kAsteroid, 40, 6, 600, 376, 2);
  int frames = 0;
  bool exploded = false;
  while (s.g.points == 0 && frames < 200) {
    s.frame(buttons(true));
    for (int clip : Session::clips()) exploded |= clip == 201;
    ++frames;
  }
  EXPECT_EQ(s.g.points, 2);
  EXPECT_TRUE(exploded);
  EXPECT_EQ(s.g.objectList.front().alpha, 250);
  // Three hits, the third volley fired at frame 48 and 15 frames in flight.
  EXPECT_GT(frames, 48);
  EXPECT_LT(frames, 72);
}

TEST_F(PlayWeapons, LastHitEndsTheGameAndTheDisplayGoesInThatFrame) {
  s.g.weapon = 10;
  // A hostile shot that reaches the ship's centre in the next frame.
  AddShot(s.g, sprite::kGunShot, 408, 400, 8, 180, 0, 5, 2, 1);
  s.frame();
  EXPECT_EQ(s.g.weapon, 0);
  EXPECT_EQ(s.g.mode, Mode::NameEntry);
  EXPECT_EQ(Session::textAt(0, 0), "") << "no heads-up display in the frame of the hit";
  int km = s.g.km;
  s.frames(3, buttons(true));
  EXPECT_EQ(s.g.km, km);
  EXPECT_EQ(flyingPlayerShots(s.g), 0) << "no ship control during name entry";
}

TEST_F(PlayWeapons, HitsLeaveTheShipBlinkingAndProtected) {
  s.g.weapon = 80;
  AddObject(s.g, kind::kSingleGun, 48, 8, 400, 400, 0, 180, 180, 0, 0, 255, 4);
  AddShot(s.g, sprite::kGunShot, 410, 400, 8, 180, 0, 5, 2, 1);
  s.frame();
  EXPECT_EQ(s.g.weapon, 60) << "the enemy's hit, not the shot's as well";
  EXPECT_EQ(s.g.invulnerability, 200);
  s.frame();
  std::vector<headless::LogEntry> ship = quadsDrawn(sprite::kShip);
  ASSERT_EQ(ship.size(), 1u);
  EXPECT_GE(ship[0].opacity, 100);
  EXPECT_LE(ship[0].opacity, 200);
  s.frames(199);
  EXPECT_EQ(s.g.invulnerability, 0);
  EXPECT_EQ(quadsDrawn(sprite::kShip).at(0).opacity, 255);
}

TEST_F(PlayWeapons, WithSoundOffNothingPlays) {
  s.g.soundOn = 0;
  standingObject(s.g, kind::kMine, 40, 1, 600, 376, 4);
  std::vector<int> heard;
  auto listen = [&] {
    for (int clip : Session::clips()) heard.push_back(clip);
  };
  for (int i = 0; i < 30; ++i) {
    s.frame(buttons(true));
    listen();
  }
  ASSERT_EQ(s.g.points, 4) << "the mine was shot down";
  s.moveTo(100, 100);  // off the menu rows, so the keys decide there
  listen();
  s.frame(keys({play_session::kEsc}));
  listen();
  s.press(play_session::kDown);
  listen();
  s.press(kEnter);
  listen();
  EXPECT_EQ(s.g.menuCode, menu::kDifficulty);
  EXPECT_TRUE(heard.empty());
}

}  // namespace
