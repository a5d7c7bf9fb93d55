/*
 * Checks how a text file is split into the lanes of a level, one line per lane. Each test writes
 * the raw bytes into a temporary folder, calls readLevelScript and compares entries 1 to 22 of
 * levelLanes, or some of them. Lanes are taken as plain text, so blanks and high bytes must
 * survive.
 */
#include "files/level_script.h"

#include <gtest/gtest.h>

#include <string>

#include "core/file_names.h"
#include "core/game_state.h"
#include "support/program_dir.h"

namespace {

const char* const kFile = file::kLevelScript;

class LevelScript : public ::testing::Test {
 protected:
  TempProgramDir dir;
  GameState g;
};

TEST_F(LevelScript, LineNGoesIntoLaneNAndLinesAfter22AreIgnored) {
  std::string file;
  for (int n = 1; n <= 25; ++n) file += "lane " + std::to_string(n) + " 0 1\r\n";
  dir.write(kFile, file);
  readLevelScript(g);
  EXPECT_EQ(g.levelLanes[0], "");
  for (int n = 1; n <= 22; ++n) EXPECT_EQ(g.levelLanes[n], "lane " + std::to_string(n) + " 0 1");
}

TEST_F(LevelScript, AMissingFileOrAShortOneLeavesEmptyLanes) {
  // Old text in the lanes shows that reading clears those without a line.
  for (std::string& lane : g.levelLanes) lane = "old";
  readLevelScript(g);
  for (int n = 1; n <= 22; ++n) EXPECT_EQ(g.levelLanes[n], "") << n;

  dir.write(kFile, "111\r\n222\r\n333");
  readLevelScript(g);
  EXPECT_EQ(g.levelLanes[1], "111");
  EXPECT_EQ(g.levelLanes[2], "222");
  EXPECT_EQ(g.levelLanes[3], "333");
  for (int n = 4; n <= 22; ++n) EXPECT_EQ(g.levelLanes[n], "") << n;
}

TEST_F(LevelScript, LineEndsAsTheGameReadsThem) {
  // After the lone CR the first '2' is lost, leaving "2" in lane 2. The NUL case gives its length,
  // 8, because a plain C string would end at the NUL, and splits the literal because "\022" would
  // be one octal escape.
  const struct {
    const char* name;
    std::string file;
    std::string lane1, lane2, lane3;
  } cases[] = {
      {"CR LF", "11\r\n22\r\n33\r\n", "11", "22", "33"},
      {"LF", "11\n22\n33\n", "11", "22", "33"},
      {"lone CR swallows the next byte", "11\r22\r\n33", "11", "2", "33"},
      {"NUL ends a line",
       std::string("11\0"
                   "22\n33",
                   8),
       "11", "22", "33"},
      {"blank lines stay lanes", "\r\n\r\n 3 \r\n", "", "", " 3 "},
      {"high bytes kept", "\xC4\xDC\r\n", "\xC4\xDC", "", ""},
  };
  for (const auto& c : cases) {
    dir.write(kFile, c.file);
    readLevelScript(g);
    EXPECT_EQ(g.levelLanes[1], c.lane1) << c.name;
    EXPECT_EQ(g.levelLanes[2], c.lane2) << c.name;
    EXPECT_EQ(g.levelLanes[3], c.lane3) << c.name;
  }
}

TEST_F(LevelScript, LanesHaveNoLengthLimit) {
  std::string longLane(200000, '7');
  // The odd byte deep inside reveals a shifted or damaged middle, and "end" in lane 3 shows that
  // reading resumes at the right place.
  longLane[123456] = 'S';
  dir.write(kFile, "0\r\n" + longLane + "\r\nend\r\n");
  readLevelScript(g);
  EXPECT_EQ(g.levelLanes[2], longLane);
  EXPECT_EQ(g.levelLanes[3], "end");
}

}  // namespace
