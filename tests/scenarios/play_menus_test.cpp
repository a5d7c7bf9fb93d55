// Through the menus with keys and mouse, from start-up to a running game and
// out of the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/file_names.h"
#include "core/ids.h"
#include "support/play_session.h"

namespace {

using play_session::kDown;
using play_session::kEnter;
using play_session::Session;

// How often clip n played in the last frame. The attract mode's ships have
// sounds of their own, so tests count the clips they mean.
int played(int n) {
  int count = 0;
  for (int c : Session::clips()) count += c == n ? 1 : 0;
  return count;
}

std::vector<headless::LogEntry> playerShots(const GameState& g) {
  std::vector<headless::LogEntry> out;
  for (const Shot& s : g.shotList) {
    if (s.hostile == 0 && s.age == 0) {
      headless::LogEntry e{headless::Kind::Quad};
      e.number = s.sprite;
      e.x = static_cast<int>(s.x);
      e.y = static_cast<int>(s.y);
      out.push_back(e);
    }
  }
  return out;
}

TEST(PlayMenus, OptionsThenANewGameAtStartLevelThree) {
  Session s;
  ASSERT_TRUE(s.started());
  s.frame();
  EXPECT_EQ(s.centred(90, 12), "* KELDORAX *");
  EXPECT_EQ(Session::textAt(0, 0), "KILOMETER : 0") << "the dimmed display behind the menu";
  EXPECT_EQ(s.g.actionOdds, 20);

  // Down to "OPTIONEN" and in.
  s.press(kDown);
  EXPECT_EQ(s.g.menuItem, 2);
  EXPECT_EQ(played(500), 1);
  s.press(kEnter);
  EXPECT_EQ(s.g.menuCode, menu::kDifficulty);
  EXPECT_EQ(s.centred(90, 12), "* OPTIONEN *");
  EXPECT_EQ(s.centred(200, 12), "STUFE MITTEL");

  // Medium, hard, easy.
  s.press(kEnter);
  EXPECT_EQ(s.centred(200, 12), "STUFE SCHWER");
  s.press(kEnter);
  EXPECT_EQ(s.centred(200, 13), "STUFE EINFACH");
  EXPECT_EQ(s.g.actionOdds, 30);

  s.press(kDown);
  s.press(kEnter);
  s.press(kEnter);
  EXPECT_EQ(s.centred(300, 12), "STARTLEVEL 3");
  EXPECT_EQ(Session::textAt(30, 740), "WAFFE : 6");

  // "ZURÜCK", then "SPIELEN".
  s.press(kDown);
  s.press(kEnter);
  EXPECT_EQ(s.g.menuCode, menu::kPlay);
  s.press(kEnter);
  EXPECT_EQ(s.centred(90, 11), "* SPIELEN *");

  // The mouse onto "NEUES SPIEL" and a click: the game starts, and the
  // button still held fires the first volley in the same frame.
  s.moveTo(500, 215);
  EXPECT_EQ(s.g.mode, Mode::Menu);
  s.frame(buttons(true));
  EXPECT_EQ(s.g.mode, Mode::Playing);
  EXPECT_EQ(s.g.km, 194);
  EXPECT_EQ(Session::textAt(0, 0), "KILOMETER : 174");
  EXPECT_EQ(played(500), 1);
  EXPECT_EQ(played(6), 1) << "the fire sound of weapon level 6";
  std::vector<headless::LogEntry> volley = playerShots(s.g);
  ASSERT_EQ(volley.size(), 2u);
  EXPECT_EQ(volley[0].number, sprite::kEightWayShot);
  EXPECT_EQ(volley[0].y, 215 - 24);

  s.frame(buttons(true));
  EXPECT_EQ(s.g.km, 195);
  EXPECT_EQ(Session::textAt(0, 0), "KILOMETER : 175");
}

TEST(PlayMenus, ContinueWithoutASaveBeginsAtTheFirstKilometre) {
  Session s;
  s.frame();
  s.press(kEnter);
  s.press(kDown);
  s.press(kEnter);
  EXPECT_EQ(s.g.mode, Mode::Playing);
  EXPECT_EQ(s.g.km, 20);
  EXPECT_EQ(Session::textAt(0, 0), "KILOMETER : 0");
  s.frame();
  EXPECT_EQ(s.g.km, 21);
  EXPECT_EQ(s.g.weapon, 20);
}

TEST(PlayMenus, QuitRowEndsTheFrameAtOnce) {
  Session s;
  s.frame();
  for (int i = 0; i < 3; ++i) s.press(kDown);
  EXPECT_EQ(s.g.menuCode, menu::kQuit);
  s.frame(keys({kEnter}));
  int flips = headless::flips();
  s.frame();
  EXPECT_TRUE(s.g.quitRequested);
  EXPECT_EQ(headless::flips(), flips) << "the quit frame draws nothing more";
  EXPECT_TRUE(Session::clips().empty());
}

TEST(PlayMenus, ClosingTheWindowDuringAGameSavesItFirst) {
  Session s;
  s.frame();
  s.press(kEnter);
  s.press(kEnter);  // "NEUES SPIEL"
  ASSERT_EQ(s.g.mode, Mode::Playing);
  s.g.points = 321;
  headless::requestQuit();
  runFrameLoop(s.g);

  EXPECT_TRUE(s.g.quitRequested);
  EXPECT_EQ(s.g.mode, Mode::Menu);
  std::string save = s.dir().read(file::kAutosave);
  ASSERT_GE(save.size(), 32u);
  EXPECT_EQ(save.substr(0, 12), "[autosave]\r\n");
  EXPECT_EQ(static_cast<unsigned char>(save[28]) | (static_cast<unsigned char>(save[29]) << 8),
            321);
}

TEST(PlayMenus, ClosingTheWindowInTheMenuWritesNoSave) {
  Session s;
  s.frame();
  headless::requestQuit();
  runFrameLoop(s.g);
  EXPECT_TRUE(s.g.quitRequested);
  EXPECT_FALSE(s.dir().exists(file::kAutosave));
}

}  // namespace
