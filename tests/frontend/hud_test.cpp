#include "frontend/hud.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/asset_files.h"
#include "in_english.h"
#include "support/play_state.h"
#include "support/screen_text.h"

namespace {

class HudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::reset();
    screen_text::makeFontSheet();
    makeTestQuadRange(assets::fireStrip(1),
                      assets::fireStrip(assets::kWeaponLevels) + assets::kShotFrames - 1);
  }
  // The text drawn left-aligned at (x, y), read cell by cell up to the first
  // empty one.
  static std::string textAt(int x, int y) {
    std::string cells = screen_text::at(y, x, 30);
    return cells.substr(0, cells.find('~'));
  }
  GameState g = playingState();
};

TEST_F(HudTest, FiveLabelledNumbersAtTheirPlaces) {
  struct Case {
    int km, points, weapon, fireRate, spread;
    std::vector<std::string> texts;
  };
  const std::vector<Case> cases{
      // A game at start level 3 begins at kilometre 194, shown from the
      // first level's start.
      {194,
       0,
       60,
       2,
       2,
       {"KILOMETER : 174", "PUNKTE : 0", "WAFFE : 6", "FREQUENZ : 2", "MENGE : 2"}},
      {20,
       123456,
       150,
       4,
       4,
       {"KILOMETER : 0", "PUNKTE : 123456", "WAFFE : 15", "FREQUENZ : 4", "MENGE : 4"}},
      {12,
       -5,
       19,
       3,
       5,
       {"KILOMETER : -8", "PUNKTE : -5", "WAFFE : 1", "FREQUENZ : 3", "MENGE : 5"}},
  };
  const int x[5] = {0, 650, 30, 330, 730};
  const int y[5] = {0, 0, 740, 740, 740};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texts[0]);
    headless::clearLog();
    g.km = c.km;
    g.points = c.points;
    g.weapon = c.weapon;
    g.fireRate = c.fireRate;
    g.spread = c.spread;
    drawHud(g);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(textAt(x[i], y[i]), c.texts[static_cast<std::size_t>(i)]);
  }
}

// Each English label keeps its German place, and a label with the widest
// value a game reaches still ends before the next label and the screen edge.
TEST_F(HudTest, InEnglishTheLabelsKeepTheirPlacesAndRoomForTheirValues) {
  InEnglish english;
  g.km = 20 + 99999;
  g.points = 123456;
  g.weapon = 150;
  g.fireRate = 99;
  g.spread = 15;
  drawHud(g);
  struct Label {
    int x, y;
    std::string text;
    int nextX;  // where the next text on the line begins, or the screen edge
  };
  const Label labels[] = {
      {0, 0, "KILOMETRES : 99999", 650}, {650, 0, "SCORE : 123456", 1024},
      {30, 740, "WEAPON : 15", 330},     {330, 740, "FIRE RATE : 99", 730},
      {730, 740, "SPREAD : 15", 1024},
  };
  for (const Label& l : labels) {
    EXPECT_EQ(textAt(l.x, l.y), l.text);
    EXPECT_LE(l.x + 24 * static_cast<int>(l.text.size()), l.nextX) << l.text;
  }
}

TEST_F(HudTest, IconColumnShowsTheFiveFramesOfTheCurrentShotUpright) {
  g.weapon = 70;
  platform::rotateQuad(assets::fireStrip(7) + 2, 135);  // as the shot pass may have left it
  drawHud(g);
  std::vector<headless::LogEntry> q = headless::entries(headless::Kind::Quad);
  ASSERT_EQ(q.size(), 5u);
  for (int k = 0; k < 5; ++k) {
    const headless::LogEntry& e = q[static_cast<std::size_t>(k)];
    EXPECT_EQ(e.number, assets::fireStrip(7) + k);
    EXPECT_EQ(e.x, 0);
    EXPECT_EQ(e.y, 708 + 12 * k);
    EXPECT_EQ(e.w, 12);
    EXPECT_EQ(e.h, 12);
    EXPECT_EQ(e.angle, 0);
    EXPECT_EQ(e.opacity, 255);
  }
}

TEST_F(HudTest, AlsoShownInTheMenuForTheDimmerToCover) {
  returnToMenu(g);
  g.km = 20;
  g.weapon = 60;  // after Esc in a game begun at start level 3
  drawHud(g);
  EXPECT_EQ(textAt(0, 0), "KILOMETER : 0");
  EXPECT_EQ(textAt(30, 740), "WAFFE : 6");
  EXPECT_EQ(headless::entries(headless::Kind::Quad).size(), 5u);
}

}  // namespace
