// The end of a journey through whole frames: the end card runs out, the
// player types a name, Enter stores it, and the menu that follows can no
// longer continue the finished game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/file_names.h"
#include "core/game_state.h"
#include "core/ids.h"
#include "files/autosave.h"
#include "platform/headless/headless.h"
#include "shell/frame.h"
#include "shell/resets.h"
#include "support/enter_mode.h"
#include "support/play_state.h"
#include "support/program_dir.h"
#include "support/screen_text.h"
#include "support/world_state.h"

namespace {

constexpr int kEnter = key::kEnter, kDown = key::kDown;
constexpr int kA = 30, kC = 46, kE = 18;

class Journey : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::reset();
    screen_text::makeFontSheet();
    g = playingState();
    blankLanes(g);
    g.keyTable = {{kA, "A"}, {kC, "C"}, {kE, "E"}};
  }
  // One frame with exactly these keys down.
  void frame(std::vector<int> held = {}) {
    headless::queueInput(keys(std::move(held)));
    headless::clearLog();
    runFrame(g);
  }
  void press(int key) {
    frame({key});
    frame();
  }
  TempProgramDir dir;
  GameState g;
};

TEST_F(Journey, EndCardNameEntryCommitAndNoWayBack) {
  // A game saved earlier that the finished one must not leave behind.
  GameState saved = playingState();
  saved.km = 150;
  saved.points = 999;
  saveGame(saved);
  ASSERT_TRUE(dir.exists(file::kAutosave));

  g.km = 120;
  g.kmFrame = 0;  // no kilometre passes before the card runs out
  g.points = 4711;
  g.titleCode = 61;
  g.titleTimer = 495;

  int frames = 0;
  while (g.mode == Mode::Playing && frames < 10) {
    frame();
    ++frames;
  }
  EXPECT_EQ(frames, 5) << "the card's 500th frame ends the game";
  EXPECT_EQ(g.mode, Mode::NameEntry);

  frame();
  EXPECT_EQ(screen_text::at(100, 50, 41), "NAME: _                   4711      100  ");
  EXPECT_EQ(screen_text::at(200, 50, 7), "1     ~");
  EXPECT_EQ(screen_text::glyphCount(), 41 + 10 * 6) << "name entry replaces card and HUD";
  EXPECT_EQ(g.km, 120) << "the distance stands still during name entry";

  press(kA);
  press(kC);
  press(kE);
  EXPECT_EQ(g.playerName, "ACE_");
  frame({kEnter});
  EXPECT_EQ(g.mode, Mode::NameEntry);
  frame();

  EXPECT_EQ(dir.read(file::kHighScores), "ACE                 4711      100  \r\n\r\n");
  EXPECT_FALSE(dir.exists(file::kAutosave));
  EXPECT_EQ(g.mode, Mode::Menu);
  EXPECT_EQ(screen_text::at(100, 50, 6), "~~~~~~") << "no name line in the commit frame";
  EXPECT_GT(screen_text::glyphCount(), 0) << "the menu shows in the commit frame";

  // Play page, its second row, "WEITERSPIELEN": nothing left to continue.
  press(kEnter);
  EXPECT_EQ(g.menuCode, menu::kNewGame);
  press(kDown);
  EXPECT_EQ(g.menuCode, menu::kContinue);
  frame({kEnter});
  frame();
  EXPECT_EQ(g.mode, Mode::Playing);
  EXPECT_EQ(g.km, 20);
  EXPECT_EQ(g.points, 0);
  EXPECT_EQ(g.weapon, 20);
}

TEST_F(Journey, FatalHitDuringTheEndCardLeadsToTheSameNameEntry) {
  g.titleCode = 61;
  g.titleTimer = 300;
  enterMode(g, Mode::NameEntry);  // as a last hit leaves it
  for (int i = 0; i < 205; ++i) frame();
  EXPECT_EQ(g.mode, Mode::NameEntry);
  EXPECT_EQ(screen_text::at(200, 272, 20), std::string(20, '~')) << "no card behind the names";
  EXPECT_EQ(screen_text::at(100, 50, 7), "NAME: _");
}

// Esc over the name entry saves the game instead of entering the name: the
// menu shows in the same frame and the table stays as it was.
TEST_F(Journey, EscDuringNameEntrySavesInsteadOfCommitting) {
  constexpr int kEsc = key::kEscape;
  enterMode(g, Mode::NameEntry);
  g.points = 300;
  press(kA);
  frame({kEsc});
  EXPECT_EQ(g.mode, Mode::Menu);
  EXPECT_TRUE(dir.exists(file::kAutosave));
  EXPECT_EQ(dir.read(file::kHighScores), "") << "nothing entered in the table";
  EXPECT_NE(screen_text::at(100, 50, 8), "NAME: A_") << "the name line is gone";
}

}  // namespace
