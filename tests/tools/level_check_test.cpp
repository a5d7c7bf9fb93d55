// The level check on a small sound script and on copies of it with one
// mistake each, the calm at the journey's end, and the lanes read with the
// game's line rules.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/file_names.h"
#include "core/level_layout.h"
#include "journey/level_file.h"
#include "journey/table.h"
#include "support/shipped_files.h"

namespace {

using journey::Lanes;

// Ten columns longer than the sound script needs: the end card at 505 has its last column at 510.
constexpr int kWidth = 520;

// Columns count from 1 and string positions from 0, hence the minus one here and at each direct
// lane write below. The code must be two characters long, or lane 4 changes length; two blanks
// take a card away.
void putCard(Lanes& l, int column, const std::string& code) { l[4].replace(column - 1, 2, code); }

// Every level starts with its card, a points letter every 10 km, a few
// asteroids, and calm from the end card at 505 on.
Lanes soundScript() {
  Lanes l;
  l[1] = std::string(kWidth, '1');
  l[2] = std::string(kWidth, '1');
  for (int n = 3; n <= lane::kCount; ++n) l[n] = std::string(kWidth, ' ');
  // Gives the codes 11, 21, 31 and so on, each at its level's first column.
  for (int level = 1; level <= kLevelCount; ++level)
    putCard(l, levelFirstColumn(level), std::to_string(level) + "1");
  putCard(l, 505, "61");
  // The letters stand at 21, 31 and so on up to 501, so the longest gap between two of them is 9
  // columns.
  for (int col = 21; col <= 505; col += 10) l[6][col - 1] = 'G';
  for (int col = 30; col < 100; ++col) l[9][col - 1] = '5';
  return l;
}

// An empty list gives an empty string, so comparing with "" makes a failing test print all the
// problems at once.
std::string joined(const std::vector<std::string>& problems) {
  std::string out;
  for (const std::string& p : problems) out += p + "\n";
  return out;
}

TEST(LevelCheck, ASoundScriptPasses) { EXPECT_EQ(joined(journey::checkLevel(soundScript())), ""); }

TEST(LevelCheck, TheShippedScriptPasses) {
  Lanes shipped;
  ASSERT_TRUE(journey::readLanesFile(shippedPath(file::kLevelScript), shipped));
  EXPECT_EQ(joined(journey::checkLevel(shipped)), "");
}

TEST(LevelCheck, EachMistakeIsReported) {
  struct Case {
    const char* name;
    // Gets its own fresh copy of the sound script, so the mistakes do not add up from case to
    // case.
    std::function<void(Lanes&)> spoil;
    const char* expected;
  };
  const std::vector<Case> cases{
      {"short lane", [](Lanes& l) { l[7].resize(kWidth - 3); },
       "lanes of unequal length: lane 7 has 517"},
      {"letter in an object lane", [](Lanes& l) { l[9][39] = 'x'; },
       "lane 9: unknown code in columns 40"},
      {"star kind without a picture", [](Lanes& l) { l[1][49] = '8'; },
       "lane 1: unknown code in columns 50"},
      {"wrong letter in a bonus lane", [](Lanes& l) { l[5][59] = 'G'; },
       "lane 5: unknown code in columns 60"},
      {"lower-case letter", [](Lanes& l) { l[7][59] = 's'; }, "lane 7: unknown code in columns 60"},
      {"level without its card", [](Lanes& l) { putCard(l, 195, "  "); },
       "level 3 starts at column 195 without its card 31"},
      {"cards too close", [](Lanes& l) { putCard(l, 24, "12"); },
       "cards 11 at 21 and 12 at 24 stand closer than 6 columns"},
      {"code without a card", [](Lanes& l) { putCard(l, 60, "19"); },
       "code 19 at column 60 has no title card"},
      {"long stretch without a letter",
       [](Lanes& l) {
         // Wipes the letters at 201, 211 and 221. The neighbours left are 191 and 231, so the bare
         // stretch is 192 to 230, 39 columns.
         for (int col = 200; col <= 230; ++col) l[6][col - 1] = ' ';
       },
       "columns 192 to 230: 39 km without any bonus"},
      {"enemy after the end card", [](Lanes& l) { l[15][506] = '3'; },
       "enemies from the end card (column 505) on, columns 507"},
      {"lanes end during the end card",
       [](Lanes& l) {
         // All lanes are cut alike, so the check for unequal lengths has nothing to report. Both
         // digits of the end card, 505 and 506, are still there.
         for (int n = 1; n <= lane::kCount; ++n) l[n].resize(507);
       },
       "lane 1 ends at column 507, before the end card's last column 510"},
      {"no end card", [](Lanes& l) { putCard(l, 505, "  "); }, "no end card 61"},
      {"a gun close to the end card", [](Lanes& l) { l[11][490] = '9'; },
       "lane 11 (single_gun) too close to the end card, columns 491"},
      {"a homing mine in the last level", [](Lanes& l) { l[16][449] = '9'; },
       "lane 16 (homing_mine) in the last level, columns 450"},
      {"a carrier in the last level", [](Lanes& l) { l[19][414] = '9'; },
       "lane 19 (carrier) in the last level, columns 415"},
  };
  for (const Case& c : cases) {
    Lanes l = soundScript();
    c.spoil(l);
    std::string report = joined(journey::checkLevel(l));
    // Searches the report instead of comparing it whole, because one mistake may bring further
    // lines with it.
    EXPECT_NE(report.find(c.expected), std::string::npos) << c.name << ":\n" << report;
  }
}

// Flown, not read: what homes can circle the ship for tens of kilometres,
// so only a flight tells whether the journey ends in calm.
TEST(CalmEnd, FlightsToTheEndCardFindWhatIsStillHunting) {
  Lanes shipped;
  ASSERT_TRUE(journey::readLanesFile(shippedPath(file::kLevelScript), shipped));
  struct Case {
    const char* name;
    std::function<void(Lanes&)> spoil;
    bool calm;
  };
  const std::vector<Case> cases{
      {"the shipped script", [](Lanes&) {}, true},
      {"homing ships until just before the end card",
       [](Lanes& l) {
         // Read from the script itself, so the case follows the end card when it moves. For an end
         // card at 505 the loop fills columns 497 to 504.
         int end = journey::endCardColumn(l);
         for (int col = end - 8; col < end; ++col) l[17][col - 1] = '1';
       },
       false},
  };
  for (const Case& c : cases) {
    Lanes l = shipped;
    c.spoil(l);
    journey::CalmEndPlan plan;
    plan.jobs = 4;
    // One flight that meets a homing ship settles the spoiled script; a calm end has to hold over
    // several seeds.
    plan.seeds = c.calm ? 3 : 1;
    std::string report = joined(journey::checkCalmEnd(l, plan));
    if (c.calm)
      EXPECT_EQ(report, "") << c.name;
    else
      EXPECT_NE(report.find("homing_ship"), std::string::npos) << c.name << ":\n" << report;
  }
}

// The length is given because a plain C string would stop at the NUL inside. The text has 16
// characters; the 17th byte is the literal's own closing NUL, which ends lane 5. The X after the
// lone CR belongs to no lane.
TEST(LevelFile, LinesEndTheGamesWay) {
  // CR LF, a bare LF, a NUL, and a lone CR that swallows the next byte.
  Lanes l = journey::lanesFromBytes(std::string("ab\r\ncd\nef\0gh\rXij", 17));
  EXPECT_EQ(l[1], "ab");
  EXPECT_EQ(l[2], "cd");
  EXPECT_EQ(l[3], "ef");
  EXPECT_EQ(l[4], "gh");
  EXPECT_EQ(l[5], "ij");
  EXPECT_EQ(l[6], "");
  EXPECT_EQ(journey::laneChar(l, 1, 3), ' ') << "past the end of a lane";
}

// The pairs start at columns 1, 4, 7 and 12, and a single 1 stands at column 10. A code counts
// from its first digit: column 4 reads 11, but column 5 reads "1 " and gives 0, as does the 10 at
// column 1.
TEST(LevelFile, CardCodesArePairsFrom11To99) {
  Lanes l;
  l[4] = "10 11 99 1 61";
  EXPECT_EQ(journey::cardCodeAt(l, 1), 0);
  EXPECT_EQ(journey::cardCodeAt(l, 4), 11);
  EXPECT_EQ(journey::cardCodeAt(l, 5), 0) << "the second digit and a blank";
  EXPECT_EQ(journey::cardCodeAt(l, 7), 99);
  EXPECT_EQ(journey::cardCodeAt(l, 10), 0);
  EXPECT_EQ(journey::endCardColumn(l), 12);
}

}  // namespace
