#include "files/config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/file_names.h"
#include "core/game_state.h"
#include "support/program_dir.h"
#include "support/shipped_files.h"

namespace {

const char* const kFile = file::kConfig;

// A configuration line in the fixed columns: label to column 38, "| ",
// the five-character value field, a blank, then the default for the reader.
std::string line(const std::string& label, const std::string& field, const std::string& dflt) {
  std::string l = label;
  // 38 columns of label plus the two of "| " make 40, so the value starts at column 41. resize
  // also cuts, so an overlong label or value loses its tail instead of shifting the columns.
  l.resize(38, ' ');
  std::string f = field;
  f.resize(5, ' ');
  return l + "| " + f + " | " + dflt;
}

const std::string kLine2For20 = "Aktionenswahrscheinlichkeit 1 zu x    | 20    | 20";
const std::string kLine2For30 = "Aktionenswahrscheinlichkeit 1 zu x    | 30    | 20";
const std::string kLine7For1 = "Start-Level                           | 1     | 1";
const std::string kLine7For4 = "Start-Level                           | 4     | 1";

std::vector<std::string> standardLines() {
  return {line("Frames je Kilometer", "100", "100"),
          kLine2For20,
          line("Teilchen", "30", "30"),
          line("Unbenutzt", "0", "0"),
          line("Sound", "1", "1"),
          line("Unbenutzt", "0", "0"),
          kLine7For1,
          line("Unbenutzt", "0", "0")};
}

// The last line gets its end too; a case with an unfinished last line has to add that line outside
// this call.
std::string joined(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
  std::string s;
  for (const std::string& l : lines) s += l + end;
  return s;
}

class ConfigFile : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so each one starts without a configuration
  // file. The calls under test take no path and work in this folder.
  TempProgramDir dir;
  GameState g;

  // The values a player leaves behind when quitting.
  std::string writtenWith(int actionOdds, int startLevel) {
    // An existing file is edited, not started afresh, so a test must write its starting file
    // before this call. The result is the whole file, line ends included.
    g.actionOdds = actionOdds;
    g.startLevel = startLevel;
    writeConfig(g);
    return dir.read(kFile);
  }
};

TEST_F(ConfigFile, ReadsTheFiveValuesFromColumns41To45) {
  dir.write(kFile, joined({line("a", "100", "1"), line("b", "  7  ", "2"), line("c", "-2", "3"),
                           line("d", "99", "4"), line("e", "1a", "5"), line("f", "99", "6"),
                           line("g", "3", "7"), line("h", "99", "8")}));
  readConfig(g);
  EXPECT_EQ(g.framesPerKm, 100);
  EXPECT_EQ(g.actionOdds, 7);  // blanks around the number are trimmed
  EXPECT_EQ(g.particleDensity, -2);
  // '1' gives 1 and 'a' gives 97 - 48 = 49, so 1 * 10 + 49 = 59.
  EXPECT_EQ(g.soundOn, 59);  // the game's digit rule, no error
  EXPECT_EQ(g.startLevel, 3);
}

TEST_F(ConfigFile, OddFieldsFollowTheValueRule) {
  // Each byte adds its code minus 48, wrapped to 0 to 255, after the value so far is multiplied by
  // 10. For " 1 2 " the trimmed text is "1 2": 1, then 10 + 240 = 250, then 2500 + 2 = 2502. A tab
  // counts 9 - 48 + 256 = 217, so "\t5" gives 2170 + 5 = 2175.
  const struct {
    std::string line1;
    int framesPerKm;
  } cases[] = {
      {"", 0},
      {std::string(40, 'x'), 0},                    // ends before column 41
      {std::string(40, 'x') + "12", 12},            // field cut short by the line end
      {std::string(40, 'x') + "123456789", 12345},  // only five characters count
      {std::string(40, 'x') + "     | 99", 0},      // an empty field
      {std::string(40, 'x') + " 1 2 ", 2502},       // an inner blank is a digit of 240
      {std::string(40, 'x') + "\t5", 2175},         // only blanks are trimmed
  };
  for (const auto& c : cases) {
    dir.write(kFile, c.line1 + "\r\n");
    readConfig(g);
    EXPECT_EQ(g.framesPerKm, c.framesPerKm) << '"' << c.line1 << '"';
  }
}

TEST_F(ConfigFile, AMissingFileOrMissingLinesReadAsZero) {
  // Starting from 5 shows that the reader sets the fields to 0 rather than leaving them alone.
  g.framesPerKm = g.actionOdds = g.particleDensity = g.soundOn = g.startLevel = 5;
  readConfig(g);
  EXPECT_EQ(g.framesPerKm, 0);
  EXPECT_EQ(g.actionOdds, 0);
  EXPECT_EQ(g.particleDensity, 0);
  EXPECT_EQ(g.soundOn, 0);
  EXPECT_EQ(g.startLevel, 0);

  std::vector<std::string> lines = standardLines();
  lines.resize(4);
  dir.write(kFile, joined(lines));
  readConfig(g);
  EXPECT_EQ(g.framesPerKm, 100);
  EXPECT_EQ(g.actionOdds, 20);
  EXPECT_EQ(g.soundOn, 0);
  EXPECT_EQ(g.startLevel, 0);
}

TEST_F(ConfigFile, LoneLineFeedsReadLikeCrLf) {
  dir.write(kFile, joined(standardLines(), "\n"));
  readConfig(g);
  EXPECT_EQ(g.framesPerKm, 100);
  EXPECT_EQ(g.actionOdds, 20);
  EXPECT_EQ(g.particleDensity, 30);
  EXPECT_EQ(g.soundOn, 1);
  EXPECT_EQ(g.startLevel, 1);
}

TEST_F(ConfigFile, TheShippedFileHoldsPlayableValues) {
  dir.write(kFile, readShipped(file::kConfig));
  readConfig(g);
  EXPECT_EQ(g.framesPerKm, 100);
  EXPECT_EQ(g.actionOdds, 20);
  EXPECT_GT(g.particleDensity, 0);
  EXPECT_EQ(g.soundOn, 1);
  EXPECT_EQ(g.startLevel, 1);
  // Quitting with what was read leaves it byte for byte as shipped.
  std::string before = dir.read(kFile);
  writeConfig(g);
  EXPECT_EQ(dir.read(kFile), before);
}

TEST_F(ConfigFile, QuittingRewritesLines2And7InPlace) {
  std::vector<std::string> lines = standardLines();
  dir.write(kFile, joined(lines));
  std::string after = writtenWith(30, 4);
  lines[1] = kLine2For30;
  lines[6] = kLine7For4;
  EXPECT_EQ(after, joined(lines));
  // 30 is as wide as 20 and 4 as wide as 1, so the file keeps its length.
  EXPECT_EQ(after.size(), joined(standardLines()).size());
}

TEST_F(ConfigFile, EveryMenuDifficultyHasItsLine2) {
  for (int odds : {14, 20, 30}) {
    // The file is reset for each difficulty, so a line left by the previous round cannot satisfy
    // the check.
    dir.write(kFile, joined(standardLines()));
    std::vector<std::string> lines = standardLines();
    lines[1] = "Aktionenswahrscheinlichkeit 1 zu x    | " + std::to_string(odds) + "    | 20";
    EXPECT_EQ(writtenWith(odds, 1), joined(lines)) << odds;
  }
}

TEST_F(ConfigFile, AHandEditedDifficultyIsKeptButTheStartLevelStillWritten) {
  std::vector<std::string> lines = standardLines();
  lines[1] = line("Aktionenswahrscheinlichkeit 1 zu x", "25", "20");
  dir.write(kFile, joined(lines));
  std::string after = writtenWith(25, 4);
  lines[6] = kLine7For4;
  EXPECT_EQ(after, joined(lines));
}

TEST_F(ConfigFile, LinesOfOtherLengthsAreReplacedWholeWithoutTouchingTheirNeighbours) {
  const struct {
    const char* name;
    std::string line2;
    std::string line7;
  } cases[] = {
      {"long line 2", kLine2For20 + "   and a note of the player", kLine7For1},
      {"short line 2", "Schwierigkeit | 20", kLine7For1},
      {"empty line 2", "", kLine7For1},
      {"long line 7", kLine2For20, kLine7For1 + " (1 bis 5)"},
      {"short line 7", kLine2For20, "Level 1"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines = standardLines();
    lines[1] = c.line2;
    lines[6] = c.line7;
    dir.write(kFile, joined(lines));
    std::string after = writtenWith(30, 4);
    lines[1] = kLine2For30;
    lines[6] = kLine7For4;
    EXPECT_EQ(after, joined(lines)) << c.name;
  }
}

TEST_F(ConfigFile, OtherLineEndsAndLinesAfterTheEighthAreKept) {
  // Lines 1, 3 to 6 and 8 keep their lone LF; only the rewritten lines get CR LF.
  std::vector<std::string> lines = standardLines();
  lines.push_back("ein Kommentar am Ende");
  dir.write(kFile, joined(lines, "\n"));
  std::string after = writtenWith(30, 4);
  std::string expected = lines[0] + "\n" + kLine2For30 + "\r\n";
  for (int i = 2; i < 6; ++i) expected += lines[i] + "\n";
  expected += kLine7For4 + "\r\n" + lines[7] + "\n" + lines[8] + "\n";
  EXPECT_EQ(after, expected);
}

TEST_F(ConfigFile, LinesAreCountedAsTheReaderCountsThem) {
  // A lone CR in line 3 swallows the byte after it, and a NUL ends line 4,
  // so the seventh line the reader sees is the one that gets rewritten; the
  // swallowed byte and the NUL stay where they were.
  std::vector<std::string> lines = standardLines();
  std::string before = lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2] + "\r#" + lines[3] +
                       std::string(1, '\0') + lines[4] + "\r\n" + lines[5] + "\r\n" + lines[6] +
                       "\r\n" + lines[7] + "\r\n";
  dir.write(kFile, before);
  readConfig(g);
  EXPECT_EQ(g.startLevel, 1);
  std::string after = writtenWith(30, 4);
  std::string expected = before;
  // Only the two texts are exchanged in the original bytes, so the '#' and the NUL remain part of
  // the expectation.
  expected.replace(expected.find(kLine2For20), kLine2For20.size(), kLine2For30);
  expected.replace(expected.find(kLine7For1), kLine7For1.size(), kLine7For4);
  EXPECT_EQ(after, expected);
}

TEST_F(ConfigFile, AMissingFileIsCreatedWithTheTwoLines) {
  // No filler lines are added for the absent ones: the two texts simply follow each other.
  EXPECT_EQ(writtenWith(20, 1), kLine2For20 + "\r\n" + kLine7For1 + "\r\n");
  ASSERT_TRUE(dir.exists(kFile));
}

TEST_F(ConfigFile, AMissingFileWithAHandEditedDifficultyGetsOnlyTheStartLevel) {
  EXPECT_EQ(writtenWith(25, 3), "Start-Level                           | 3     | 1\r\n");
}

TEST_F(ConfigFile, AShortFileGetsTheMissingLinesAppended) {
  const std::string l1 = line("eins", "100", "100"), l3 = line("drei", "30", "30"),
                    l4 = line("vier", "0", "0");
  const struct {
    const char* name;
    std::string before;
    std::string after;
  } cases[] = {
      {"four lines", joined({l1, kLine2For20, l3, l4}),
       joined({l1, kLine2For30, l3, l4, kLine7For4})},
      {"one line", joined({l1}), joined({l1, kLine2For30, kLine7For4})},
      {"empty file", "", joined({kLine2For30, kLine7For4})},
      // An unfinished last line gets its line end before the appended text.
      {"four lines, the last one unfinished", joined({l1, kLine2For20, l3}) + l4,
       joined({l1, kLine2For30, l3, l4, kLine7For4})},
      {"line 2 unfinished", l1 + "\r\n" + "Schwierigkeit", joined({l1, kLine2For30, kLine7For4})},
      // A CR as the very last byte still makes the reader skip one byte: the
      // appended text must not lose its first character to it.
      {"four lines, the last one ending in a lone CR", joined({l1, kLine2For20, l3}) + l4 + "\r",
       joined({l1, kLine2For30, l3, l4, kLine7For4})},
      {"one line ending in a lone CR", l1 + "\r", joined({l1, kLine2For30, kLine7For4})},
  };
  for (const auto& c : cases) {
    dir.write(kFile, c.before);
    EXPECT_EQ(writtenWith(30, 4), c.after) << c.name;
  }
}

TEST_F(ConfigFile, WhatIsWrittenReadsBackAsTheSameValues) {
  const struct { int actionOdds, startLevel; } cases[] = {{14, 5}, {30, 2}, {20, 1}};
  for (const auto& c : cases) {
    dir.write(kFile, joined(standardLines()));
    writtenWith(c.actionOdds, c.startLevel);
    // A fresh state, so the values can only come from the file and not from what writtenWith set
    // in g.
    GameState read;
    readConfig(read);
    EXPECT_EQ(read.actionOdds, c.actionOdds);
    EXPECT_EQ(read.startLevel, c.startLevel);
    EXPECT_EQ(read.framesPerKm, 100);
  }
}

TEST_F(ConfigFile, AStartLevelOfMoreDigitsWidensLine7) {
  dir.write(kFile, joined(standardLines()));
  // The number is followed by five fixed blanks instead of being fitted to the field, so -12 moves
  // the second bar two columns to the right.
  std::string after = writtenWith(20, -12);
  std::vector<std::string> lines = standardLines();
  lines[6] = "Start-Level                           | -12     | 1";
  EXPECT_EQ(after, joined(lines));
}

}  // namespace
