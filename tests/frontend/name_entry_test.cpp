/*
 * Types names through the headless keyboard, reads the high score screen back as text and checks
 * what finishing a game stores and resets. Keys go through release(), which polls a frame with the
 * keys down and one with them up, since a key counts when it is let go. The table is drawn from
 * lines read out of a score file in a temporary directory, so the tests set it up by writing that
 * file. Enter moves the game from name entry to the commit mode, and finishGame then writes the
 * score line and returns to the menu.
 */
#include "frontend/name_entry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/file_names.h"
#include "core/game_state.h"
#include "core/ids.h"
#include "core/rules.h"
#include "files/high_scores.h"
#include "platform/headless/headless.h"
#include "shell/resets.h"
#include "support/enter_mode.h"
#include "support/program_dir.h"
#include "support/screen_text.h"

namespace {

constexpr int kBack = key::kBack;
constexpr int kEnter = key::kEnter;
// Scan codes of a small key table, in table order: A S D, then # and ß.
constexpr int kA = 30, kS = 31, kD = 32, kHash = 43, kSharpS = 12;

// The name in g carries a trailing "_" as its typing mark, so "_" alone is an empty name. Up to 19
// characters go before it, which makes 20 cells at the most.
class NameEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    screen_text::setUpTextScreen(g);
    enterMode(g, Mode::NameEntry);
    g.playerName = "_";
    // Distances are shown less 20, so this one reads as 0.
    g.km = 20;
    // The order of this table matters: keys let go in the same frame are typed in table order,
    // whatever order they were pressed in.
    g.keyTable = {{kA, "A"}, {kS, "S"}, {kD, "D"}, {kHash, "#"}, {kSharpS, "ß"_cp}};
  }

  // Keys go down in one frame and up in the next, with the name keys asked
  // in both, as the frame loop does.
  void release(const std::vector<int>& keys) {
    // The first of the two frames just records the keys as down; the name changes in the second,
    // when they are found released.
    headless::queueInput(headless::FrameInput{keys});
    platform::pollInput();
    handleNameKeys(g);
    headless::queueInput(headless::FrameInput{});
    platform::pollInput();
    handleNameKeys(g);
  }

  // The table as the frame hands it over, read from the file each time.
  void showTable() { drawNameEntry(g, highScoreLines(kShownRanks)); }

  TempProgramDir dir;
  GameState g;
};

TEST_F(NameEntry, TypesUpToNineteenCharactersThenOnlyTheBackKeyWorks) {
  for (int i = 0; i < 19; ++i) release({kA});
  EXPECT_EQ(g.playerName, std::string(19, 'A') + "_");
  release({kS});
  EXPECT_EQ(g.playerName, std::string(19, 'A') + "_");
  release({kBack});
  EXPECT_EQ(g.playerName, std::string(18, 'A') + "_");
  release({kS});
  EXPECT_EQ(g.playerName, std::string(18, 'A') + "S_");

  // A fills the name, S finds no room, back erases A. The S must not type
  // itself later, once there is room again.
  g.playerName = std::string(18, 'A') + "_";
  // Table order puts A first, which makes 19 characters; S is dropped and back then removes the A,
  // leaving 18.
  release({kA, kS, kBack});
  EXPECT_EQ(g.playerName, std::string(18, 'A') + "_");
  // Two more frames without a key would bring out an S that had been kept waiting.
  release({});
  EXPECT_EQ(g.playerName, std::string(18, 'A') + "_");
}

TEST_F(NameEntry, KeysOfOneFrameTypeInTableOrderAndBackComesLast) {
  struct Case {
    std::string before;
    std::vector<int> keys;
    std::string after;
  };
  // With D, A and back, A and D are typed first and back then takes the D, leaving "A_". With 18
  // characters there is room for one more, and A gets it as it stands before D in the table. Back
  // on an empty name changes nothing, and on a text without its mark it puts the mark back.
  const Case cases[] = {
      {"_", {kD, kA, kS}, "ASD_"},
      {"_", {kD, kA, kBack}, "A_"},
      {std::string(18, 'X') + "_", {kD, kA}, std::string(18, 'X') + "A_"},
      {"_", {kBack}, "_"},
      {"", {kBack}, "_"},
      {"_", {kHash, kSharpS}, "#"_cp + "ß"_cp + "_"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    g.playerName = c.before;
    release(c.keys);
    EXPECT_EQ(g.playerName, c.after);
    EXPECT_EQ(g.mode, Mode::NameEntry);
  }
}

TEST_F(NameEntry, EnterCommitsOnlyOnceLetGo) {
  headless::queueInput(headless::FrameInput{{kEnter}});
  platform::pollInput();
  handleNameKeys(g);
  EXPECT_EQ(g.mode, Mode::NameEntry);
  headless::queueInput(headless::FrameInput{});
  platform::pollInput();
  handleNameKeys(g);
  EXPECT_EQ(g.mode, Mode::Commit);
}

// After the 6 cells of "NAME: " come 20 for the name, 10 for the points and 5 for the distance, 41
// in all. Kilometre 27 shows as 7 and kilometre 19 as -1. The largest score has 10 digits and just
// fills its field, so the distance follows without a gap. '#' and 'ß' read as empty cells but
// still take up their places.
TEST_F(NameEntry, NameLineSharesTheColumnsOfTheTable) {
  struct Case {
    std::string name;
    int points;
    int km;
    std::string line;
  };
  const Case cases[] = {
      {"ABC_", 1234, 27, "NAME: ABC_                1234      7    "},
      {"_", 0, 20, "NAME: _                   0         0    "},
      {std::string(19, 'Z') + "_", 2147483647, 12345,
       "NAME: " + std::string(19, 'Z') + "_2147483647" + "12325"},
      // A score longer than its field pushes the distance to the right.
      {"_", -2147483647 - 1, 20, "NAME: _" + std::string(19, ' ') + "-2147483648" + "0    "},
      {"A#" + "ß"_cp + "_", 5, 19, "NAME: A~~_                5         -1   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    g.playerName = c.name;
    g.points = c.points;
    g.km = c.km;
    headless::clearLog();
    showTable();
    // 41 cells reach the right edge of the screen.
    EXPECT_EQ(screen_text::at(100, 50, 41), c.line.substr(0, 41));
  }
}

// The file has two lines more than are shown. Rank 10 stands at y = 150 + 50 * 10 = 650, so an
// eleventh would be at 700, where nothing may appear.
TEST_F(NameEntry, TableShowsTheFirstTenLinesUnderTheirRanks) {
  std::string table;
  for (int i = 1; i <= 12; ++i) table += "LINE " + std::to_string(i) + "\r\n";
  dir.write(file::kHighScores, table);
  showTable();
  for (int rank = 1; rank <= 10; ++rank) {
    SCOPED_TRACE(rank);
    std::string rankField = std::to_string(rank);
    // Six cells, as wide as "NAME: ", so the table's names stand under the one being typed.
    rankField.resize(6, ' ');
    std::string expected = rankField + "LINE " + std::to_string(rank);
    EXPECT_EQ(screen_text::at(150 + 50 * rank, 50, static_cast<int>(expected.size()) + 1),
              expected + "~");
  }
  EXPECT_EQ(screen_text::at(700, 50, 20), std::string(20, '~'));
  EXPECT_EQ(dir.read(file::kHighScores), table) << "showing the table must leave it as it is";
}

TEST_F(NameEntry, ShortOrMissingTableShowsBareRanks) {
  for (bool present : {true, false}) {
    SCOPED_TRACE(present);
    std::filesystem::remove(dir.native(file::kHighScores));
    if (present) dir.write(file::kHighScores, "ONLY\r\n\r\n");
    headless::clearLog();
    showTable();
    // The rank is padded with drawn blanks, which read as ' ', while cells without a glyph read as
    // '~'. That tells an empty entry from a missing rank.
    EXPECT_EQ(screen_text::at(200, 50, 11), present ? "1     ONLY~" : "1     ~~~~~");
    EXPECT_EQ(screen_text::at(250, 50, 7), "2     ~");
    EXPECT_EQ(screen_text::at(650, 50, 7), "10    ~");
    EXPECT_TRUE(dir.exists(file::kHighScores));
  }
  // The last pass began without a file, so reading the table has created an empty one.
  EXPECT_EQ(dir.read(file::kHighScores), "");
}

TEST_F(NameEntry, FinishGameCommitsAndResetsForTheNextGame) {
  enterMode(g, Mode::Commit);
  // The values differ from those a reset gives, so a field that was missed shows up, and so does
  // one that was reset but should be kept.
  g.playerName = "ACE_";
  g.points = 4711;
  g.km = 120;
  g.framesPerKm = 100;
  g.kmFrame = 17;
  g.startLevel = 3;
  g.weapon = 55;
  g.fireRate = 9;
  g.spread = 5;
  g.shield = 1;
  g.ringBomb = 1;
  g.speed = 8.5f;
  g.starKind = 4;
  g.menuCode = 7;  // no menu has this code: the commit must set its own
  g.menuItem = 3;
  g.titleCode = 61;
  g.titleTimer = 500;
  g.particleList.add(Particle{});
  dir.write(file::kAutosave, "saved");

  finishGame(g);

  // The typing mark is gone, the name is padded to 20 and the points to 10, and the distance is
  // 120 - 20 = 100 in a field of 5.
  EXPECT_EQ(dir.read(file::kHighScores), "ACE                 4711      100  \r\n\r\n");
  EXPECT_FALSE(dir.exists(file::kAutosave));
  EXPECT_EQ(g.mode, Mode::Menu);
  EXPECT_EQ(g.menuCode, menu::kPlay);
  EXPECT_EQ(g.menuItem, 1);
  EXPECT_EQ(g.speed, 1.0f);
  EXPECT_EQ(g.kmFrame, 99);
  EXPECT_EQ(g.km, 20);
  EXPECT_EQ(g.starKind, 0);
  EXPECT_EQ(g.points, 0);
  EXPECT_EQ(g.weapon, 20) << "full strength, not startLevel * 20";
  EXPECT_EQ(g.fireRate, 2);
  EXPECT_EQ(g.spread, 2);
  // Kept for the next game of this run.
  EXPECT_EQ(g.shield, 1);
  EXPECT_EQ(g.ringBomb, 1);
  EXPECT_EQ(g.playerName, "ACE_");
  EXPECT_EQ(g.titleCode, 61);
  EXPECT_EQ(g.titleTimer, 500);
  EXPECT_EQ(g.particleList.count(), 1u);
}

}  // namespace
