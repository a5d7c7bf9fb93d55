// Leaving a game with Esc and coming back with "WEITERSPIELEN", through
// whole frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/file_names.h"
#include "core/ids.h"
#include "core/spawn.h"
#include "support/enter_mode.h"
#include "support/play_session.h"

namespace {

using play_session::kDown;
using play_session::kEnter;
using play_session::kEsc;
using play_session::quietLevelScript;
using play_session::Session;

std::string le(std::initializer_list<std::int32_t> values) {
  std::string out;
  for (std::int32_t v : values) {
    auto u = static_cast<std::uint32_t>(v);
    for (int k = 0; k < 4; ++k) out += static_cast<char>((u >> (8 * k)) & 0xFF);
  }
  return out;
}

// "SPIELEN", then "NEUES SPIEL" or "WEITERSPIELEN" by keys.
void startFromMainPage(Session& s, bool continueSaved) {
  s.press(kEnter);
  if (continueSaved) s.press(kDown);
  s.frame(keys({kEnter}));
  s.frame();  // Enter counts as it is let go
}

// A small game whose every value is known. Nothing in the quiet level
// script moves before the save in the Esc frame, except the kilometre step.
void setKnownGame(GameState& g) {
  g.starList.clear();
  g.objectList.clear();
  g.shotList.clear();
  g.particleList.clear();
  g.speed = 0.9000002f;
  g.kmFrame = 40;
  g.km = 150;
  g.points = 1234;
  g.weapon = 60;
  g.shield = 1;
  g.ringBomb = 1;
  g.spread = 3;
  g.fireRate = 4;
  // Depth 0 and velocity 0 keep the records where they are after the
  // restore, so the rounded values can be seen in the continued game.
  AddStar(g, sprite::kFirstStar + 2, 0, 300, 0).x = 100.5f;
  AddStar(g, sprite::kFirstStar + 3, 200, 0, 0).y = 201.5f;
  WorldObject& a = standingObject(g, kind::kAsteroid, 40, 6, 500, 100, 2);
  a.rotation = 90.5f;
  WorldObject& b = standingObject(g, kind::kAsteroidB, 36, 5, 0, 200, 2);
  b.rotation = 91.5f;
  b.x = 600.5f;
  AddShot(g, sprite::kEightWayShot, 40, 600, 0, 0, 0, 5, 6, 0).x = 40.5f;
  AddParticle(g, sprite::kRedSparks, 0, 300, 300, 0, 90, 200).size = 6.5f;
}

const std::string kExpectedSave =
    "[autosave]\r\n" +
    // speed, kmFrame (+1 at the frame head), km, starKind
    // ("Z" in lane 1), points, weapon, shield, ringBomb,
    // spread, fireRate
    le({1, 41, 150, 42, 1234, 60, 1, 1, 3, 4}) +
    le({2, sprite::kFirstStar + 2, 100, 300, 0, sprite::kFirstStar + 3, 200, 202, 0}) +
    le({2, kind::kAsteroid, 40, 6, 500, 100, 0, 180, 90, 0, 0, 255, 2}) +
    le({kind::kAsteroidB, 36, 5, 600, 200, 0, 180, 92, 0, 0, 255, 2}) +
    le({1, sprite::kEightWayShot, 40, 600, 0, 0, 0, 5, 6, 0}) +
    le({1, 21, 6, 300, 300, 0, 90, 200});

class PlayAutosave : public ::testing::Test {
 protected:
  void SetUp() override {
    s.frame();
    startFromMainPage(s, false);
    ASSERT_EQ(s.g.mode, Mode::Playing);
    setKnownGame(s.g);
  }
  Session s{quietLevelScript()};
};

TEST_F(PlayAutosave, EscWritesTheGameAndReturnsToTheMenuInTheSameFrame) {
  s.frame(keys({kEsc}));
  EXPECT_EQ(s.dir().read(file::kAutosave), kExpectedSave);

  EXPECT_EQ(s.g.mode, Mode::Menu);
  EXPECT_EQ(s.g.menuCode, menu::kPlay);
  EXPECT_EQ(s.g.km, 20);
  EXPECT_EQ(s.g.points, 0);
  EXPECT_EQ(s.g.weapon, 20);
  EXPECT_EQ(s.g.shield, 0);
  EXPECT_EQ(s.centred(90, 12), "* KELDORAX *");
  EXPECT_EQ(Session::textAt(0, 0), "KILOMETER : 0");
  EXPECT_EQ(Session::textAt(650, 0), "PUNKTE : 0");

  s.frames(3, keys({kEsc}));
  EXPECT_EQ(s.dir().read(file::kAutosave), kExpectedSave) << "Esc in the menu saves nothing";
}

TEST_F(PlayAutosave, ContinueRestoresEveryListInOrderWithRoundedValues) {
  s.frame(keys({kEsc}));
  s.frame();
  s.frames(10);  // the left game's records fly on behind the menu for a while
  startFromMainPage(s, true);

  GameState& g = s.g;
  EXPECT_EQ(g.mode, Mode::Playing);
  EXPECT_EQ(g.km, 150);
  EXPECT_FLOAT_EQ(g.speed, 1.0f);
  EXPECT_EQ(g.points, 1234);
  EXPECT_EQ(g.spread, 3);
  EXPECT_EQ(g.fireRate, 4);
  EXPECT_EQ(g.shield, 1);
  EXPECT_EQ(g.ringBomb, 1);
  EXPECT_EQ(Session::textAt(0, 0), "KILOMETER : 130");
  EXPECT_EQ(Session::textAt(30, 740), "WAFFE : 6");
  EXPECT_EQ(Session::textAt(330, 740), "FREQUENZ : 4");
  EXPECT_EQ(Session::textAt(730, 740), "MENGE : 3");

  std::vector<int> stars;
  for (const Star& r : g.starList) stars.insert(stars.end(), {r.sprite, int(r.x), int(r.y)});
  EXPECT_EQ(stars,
            (std::vector<int>{sprite::kFirstStar + 2, 100, 300, sprite::kFirstStar + 3, 200, 202}));

  std::vector<float> objects;
  for (const WorldObject& o : g.objectList)
    objects.insert(objects.end(), {float(o.kind), o.x, o.rotation, float(o.energy)});
  EXPECT_EQ(objects,
            (std::vector<float>{kind::kAsteroid, 500, 90, 6, kind::kAsteroidB, 600, 92, 5}));

  ASSERT_FALSE(g.shotList.empty());
  EXPECT_EQ(g.shotList.front().sprite, sprite::kEightWayShot);
  EXPECT_FLOAT_EQ(g.shotList.front().x, 40.0f);
  EXPECT_EQ(g.shotList.front().age, 0);
  ASSERT_EQ(g.particleList.count(), 1u);
  EXPECT_EQ(g.particleList.front().sprite, sprite::kRedSparks);

  s.frame();
  EXPECT_EQ(g.kmFrame, 42) << "the journey goes on from the saved step";
}

TEST_F(PlayAutosave, ContinuingTwiceGivesTheSameGameAndKeepsTheSave) {
  s.frame(keys({kEsc}));
  s.frame();
  startFromMainPage(s, true);

  Session again{quietLevelScript()};
  again.dir().write(file::kAutosave, s.dir().read(file::kAutosave));
  again.frame();
  startFromMainPage(again, true);

  auto summary = [](const GameState& g) {
    std::vector<float> v{float(g.km), float(g.kmFrame), float(g.points), float(g.weapon)};
    for (const Star& r : g.starList) v.insert(v.end(), {float(r.sprite), r.x, r.y});
    for (const WorldObject& o : g.objectList) v.insert(v.end(), {float(o.kind), o.x, o.y});
    for (const Shot& r : g.shotList)
      if (r.age == 0) v.insert(v.end(), {float(r.sprite), r.x, r.y});
    v.push_back(float(g.particleList.count()));
    return v;
  };
  EXPECT_EQ(summary(again.g), summary(s.g));
  EXPECT_EQ(s.dir().read(file::kAutosave), kExpectedSave) << "continuing leaves the save as it was";
}

// Esc over the name entry abandons it and saves the ended game, which
// continues as a running one where it ended.
TEST_F(PlayAutosave, EscDuringNameEntryAbandonsItAndContinuesTheGame) {
  // The end card ran out with the ship still armed.
  s.g.weapon = 10;
  enterMode(s.g, Mode::NameEntry);
  s.frame(keys({kEsc}));
  EXPECT_EQ(s.g.mode, Mode::Menu);
  EXPECT_TRUE(s.dir().exists(file::kAutosave));

  s.frame();
  startFromMainPage(s, true);
  EXPECT_EQ(s.g.mode, Mode::Playing);
  EXPECT_EQ(s.g.km, 150);
  EXPECT_EQ(s.g.weapon, 10);
}

}  // namespace

namespace {

TEST(PlayAutosaveDamaged, AbsurdValuesInAHandEditedSavePlayOnSafely) {
  Session s{quietLevelScript()};
  // No fire rate, a spread the volley table lacks, a step far past the
  // kilometre, a score about to overflow and a mine that covers the screen.
  s.dir().write(file::kAutosave,
                "[autosave]\r\n" + le({1, 5000, 30, 1, 2147483647 - 5, 150, 0, 1, 9, 0}) + le({0}) +
                    le({1, kind::kMine, 2000000000, 1, 100, 400, 0, 180, 0, 0, 0, 255, 30}) +
                    le({0, 0}));
  s.frame();
  startFromMainPage(s, true);
  ASSERT_EQ(s.g.mode, Mode::Playing);
  EXPECT_EQ(s.g.kmFrame, 99);

  s.frame(pointer(400, 300, true, true));
  EXPECT_EQ(s.g.km, 31) << "the journey goes on";
  EXPECT_EQ(s.g.points, static_cast<int>(2147483647u - 5u + 30u)) << "the ring bomb hit the mine";
  s.frames(60, buttons(true));
  EXPECT_EQ(s.g.fireCounter, 0) << "a cycle of one frame";
  EXPECT_LT(s.g.shotList.count(), 2000u);
}

}  // namespace
