// loadCatalogue: what lands under which number, the cut-outs' pixels, what
// a missing file leaves behind, the lists and the key table.
#include "assets/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/ids.h"
#include "core/rules.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "support/program_dir.h"

namespace {

// Every pixel tells where it came from, and none is black (transparent).
std::uint32_t origin(int x, int y) {
  // Adding 1 to both coordinates keeps pixel (0,0) from being black. The column fills the low
  // byte, so columns stay distinct up to x = 254; the row may run past the green byte, as row 272
  // does: origin(0, 272) is 273 << 8 | 1 = 0x011101.
  return (static_cast<std::uint32_t>(y + 1) << 8) | static_cast<std::uint32_t>(x + 1);
}

// Each test writes its files through the platform layer, calls load(), then looks at sprites,
// quads and the log of the headless platform. Tests get a new fixture each, so g starts out fresh.
class Catalogue : public ::testing::Test {
 protected:
  void SetUp() override { headless::reset(); }

  // Writes a w x h BMP whose pixels say their own position.
  void writeOriginBmp(const std::string& name, int w, int h) {
    // 9999 is a scratch number: the picture is built under it, saved to disk, and dropped by the
    // reset in load().
    headless::makeSprite(9999, w, h, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) headless::setSpritePixel(9999, x, y, origin(x, y));
    // A failed ASSERT here ends only this helper, not the test that called it.
    ASSERT_TRUE(platform::saveSprite(9999, name));
  }
  void writePlainBmp(const std::string& name, int w, int h) {
    headless::makeSprite(9999, w, h, 0x808080);
    ASSERT_TRUE(platform::saveSprite(9999, name));
  }
  // Loads from the folder only: nothing built in memory survives.
  void load() {
    // The reset has to come before loadCatalogue, or a sprite left from writing the files could
    // pass for a loaded one. It does not touch g, so what a test put into the lists is still there
    // when loading starts.
    headless::reset();
    loadCatalogue(g);
  }
  // The box quad n is drawn in, or 0 x 0 when there is no quad n.
  std::pair<int, int> quadBox(int n) {
    // Clearing first makes the last entry certain to be this quad, but it also throws away
    // whatever the caller had logged before.
    headless::clearLog();
    platform::drawQuad(n, 0, 0, 255);
    const auto quads = headless::entries(headless::Kind::Quad);
    // Drawing a number that has no quad logs nothing, which is how absence shows.
    if (quads.empty()) return {0, 0};
    return {quads.back().w, quads.back().h};
  }

  TempProgramDir dir;
  GameState g;
};

TEST_F(Catalogue, FireFramesAreTheSquaresOfTheirStripFromTheTop) {
  writeOriginBmp("BMP\\Feuer1.bmp", 32, 160);
  load();
  for (int f = 0; f < 5; ++f) {
    // Frame f covers strip rows 32 * f to 32 * f + 31: number 3012 (f = 2) must hold rows 64 to
    // 95. The five frames use up the 160 rows exactly.
    const int n = 3010 + f;
    ASSERT_TRUE(platform::hasSprite(n)) << n;
    ASSERT_EQ(platform::spriteWidth(n), 32) << n;
    ASSERT_EQ(platform::spriteHeight(n), 32) << n;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        ASSERT_EQ(headless::spritePixel(n, x, y), origin(x, 32 * f + y))
            << n << " at " << x << "," << y;
    // The quad is the frame's, not the strip's it replaced.
    EXPECT_EQ(quadBox(n), std::make_pair(32, 32)) << n;
  }
}

TEST_F(Catalogue, DigitGlyphsAreTheCellsOfTheirRow) {
  writeOriginBmp("BMP\\Zahlen.bmp", 40, 496);
  load();
  // The sheet is 496 high and a cell 16, which gives 31 rows, numbered 0 to 30. Each row is cut
  // twice: the left half becomes 5000 + i, the right half 5100 + i.
  for (int i = 0; i <= 30; ++i) {
    for (int n : {5000 + i, 5100 + i}) {
      ASSERT_EQ(platform::spriteWidth(n), 20) << n;
      ASSERT_EQ(platform::spriteHeight(n), 16) << n;
      EXPECT_EQ(quadBox(n), std::make_pair(20, 16)) << n;
    }
    const int cellX[2] = {0, 20};
    for (int side = 0; side < 2; ++side) {
      const int n = 5000 + 100 * side + i;
      // Since a pixel states its origin, the first and last one are enough to expose a shifted or
      // scaled cell. For 5117 they must come from (20, 272) and (39, 287) of the sheet.
      EXPECT_EQ(headless::spritePixel(n, 0, 0), origin(cellX[side], 16 * i)) << n;
      EXPECT_EQ(headless::spritePixel(n, 19, 15), origin(cellX[side] + 19, 16 * i + 15)) << n;
    }
  }
  // Row 17 in full: x 0..19 and 20..39, y 272..287.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 20; ++x) {
      ASSERT_EQ(headless::spritePixel(5017, x, y), origin(x, 272 + y));
      ASSERT_EQ(headless::spritePixel(5117, x, y), origin(20 + x, 272 + y));
    }
}

TEST_F(Catalogue, CuttingLeavesThePlayersFilesAloneAndWritesNone) {
  struct Case {
    bool playerHasFiles;
  };
  // The same loading runs once without and once with files of these names in the program folder,
  // since leaving a file alone and not creating one are separate promises.
  for (const Case c : {Case{false}, Case{true}}) {
    writeOriginBmp("BMP\\Feuer1.bmp", 32, 160);
    writeOriginBmp("BMP\\Zahlen.bmp", 40, 496);
    if (c.playerHasFiles) {
      // Plain text instead of a picture, so that any write to the file changes what is read back.
      dir.write("Feuer.bmp", "my own picture");
      dir.write("Zahl.bmp", "another one");
    } else {
      // Clears the names away so this case holds wherever it stands in the list.
      platform::deleteFile("Feuer.bmp");
      platform::deleteFile("Zahl.bmp");
    }
    load();
    // Proves that both sheets really were cut; without that, untouched files would say nothing
    // about the cutting.
    ASSERT_TRUE(platform::hasSprite(3010));
    ASSERT_TRUE(platform::hasSprite(5117));
    if (c.playerHasFiles) {
      EXPECT_EQ(dir.read("Feuer.bmp"), "my own picture");
      EXPECT_EQ(dir.read("Zahl.bmp"), "another one");
    } else {
      EXPECT_FALSE(dir.exists("Feuer.bmp"));
      EXPECT_FALSE(dir.exists("Zahl.bmp"));
    }
  }
}

TEST_F(Catalogue, MissingFilesLeaveTheirNumbersEmptyAndLoadingGoesOn) {
  writeOriginBmp("BMP\\Feuer1.bmp", 32, 160);
  writePlainBmp("BMP\\Feuer3.bmp", 32, 160);
  writePlainBmp("BMP\\Bonus1.bmp", 32, 32);
  writePlainBmp("BMP\\_Schiff.bmp", 64, 64);
  // Starts with the BMP signature but has no usable header behind it, so it has to be reported as
  // unusable and not as missing.
  dir.write("BMP\\Objekt1a.bmp", "BM damaged");
  dir.write("WAV\\druck.wav", "RIFF");
  ::testing::internal::CaptureStderr();
  // The capture encloses nothing but the load, so the line count below is not upset by other
  // output.
  load();
  const std::string said = ::testing::internal::GetCapturedStderr();
  // One line for each file that did not load, saying whether it was there.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), (76 - 4) + (19 - 1)) << said;
  for (const std::string& line :
       {dir.native("BMP\\Objekt1a.bmp") + " not loaded: not a file the game can use\n",
        dir.native("BMP\\Feuer2.bmp") + " not loaded: missing\n",
        dir.native("WAV\\Explo.wav") + " not loaded: missing\n"})
    EXPECT_NE(said.find("keldorax: " + line), std::string::npos) << line;
  // A picture that loaded must not be mentioned at all.
  EXPECT_EQ(said.find("Bonus1.bmp"), std::string::npos);
  struct Case {
    int number;
    bool loaded;
  };
  // Feuer1 and Feuer3 fill 3010 to 3014 and 3030, while the absent Feuer2 leaves its whole strip,
  // 3020 to 3024, empty. 4001 and 1 belong to the other two good pictures. 5000 and 5130 are cut
  // from the digit sheet, which is absent here, so they stay empty too.
  const Case cases[] = {
      {3010, true},  {3014, true},  {3020, false}, {3024, false}, {3030, true},
      {4001, true},  {1, true},     {2011, false}, {123, false},  {543, false},
      {5000, false}, {5130, false}, {0, false},    {51, false},   {4110, false},
  };
  for (const Case& c : cases) {
    // Sprite and quad are checked separately because they must agree: a number has both or
    // neither.
    EXPECT_EQ(platform::hasSprite(c.number), c.loaded) << c.number;
    EXPECT_EQ(quadBox(c.number).first > 0, c.loaded) << c.number;
  }
  // Clips: only the one file there is answers.
  headless::clearLog();
  // Six clips are asked for, but a clip that was not loaded leaves no entry in the log.
  for (int n : {1, 15, 103, 105, 201, 500}) platform::playClip(n);
  const auto clips = headless::entries(headless::Kind::Clip);
  ASSERT_EQ(clips.size(), 1u);
  EXPECT_EQ(clips[0].number, 500);
  // The key table is complete even though nearly every file failed.
  EXPECT_EQ(g.keyTable.size(), 46u);
}

TEST_F(Catalogue, TheGeneratedProgramFolderFillsEveryNumber) {
  // Points loading at the generated folder instead of the one this fixture set up.
  platform::setProgramDir(KX_GAME_DIR);
  load();
  struct Range {
    int first, last, step, w, h;  // w, h 0: any size
  };
  // A step of 10 visits only the numbers with the same last digit: 11 to 51 means 11, 21, 31, 41
  // and 51.
  const Range ranges[] = {
      {0, 1, 1, 0, 0},        {11, 51, 10, 0, 0},      {123, 123, 1, 0, 0},
      {543, 543, 1, 40, 496}, {654, 654, 1, 0, 0},     {1001, 1009, 1, 0, 0},
      {1101, 1101, 1, 0, 0},  {2011, 2012, 1, 0, 0},   {2021, 2121, 10, 0, 0},
      {2131, 2132, 1, 0, 0},  {4001, 4004, 1, 0, 0},   {4011, 4012, 1, 0, 0},
      {4020, 4024, 1, 0, 0},  {4030, 4034, 1, 0, 0},   {4060, 4064, 1, 0, 0},
      {4110, 4114, 1, 0, 0},  {5000, 5030, 1, 20, 16}, {5100, 5130, 1, 20, 16},
  };
  for (const Range& r : ranges)
    for (int n = r.first; n <= r.last; n += r.step) {
      ASSERT_TRUE(platform::hasSprite(n)) << n;
      EXPECT_GT(quadBox(n).first, 0) << n;
      if (r.w) {
        EXPECT_EQ(platform::spriteWidth(n), r.w) << n;
        EXPECT_EQ(platform::spriteHeight(n), r.h) << n;
      }
    }
  for (int k = 1; k <= 15; ++k)
    for (int f = 0; f < 5; ++f) {
      // Strip k owns the numbers 3000 + 10 * k to 3004 + 10 * k, so 3010 to 3014 for the first and
      // 3150 to 3154 for the fifteenth. Those ending in 5 to 9 are not looked at.
      const int n = 3000 + 10 * k + f;
      ASSERT_TRUE(platform::hasSprite(n)) << n;
      EXPECT_EQ(platform::spriteWidth(n), 32) << n;
      EXPECT_EQ(platform::spriteHeight(n), 32) << n;
    }
  // Room for 20 columns of 24 pixels and 3 rows of 30; a larger sheet is fine.
  EXPECT_GE(platform::spriteWidth(123), 480);
  EXPECT_GE(platform::spriteHeight(123), 90);
  headless::clearLog();
  std::vector<int> clips;
  for (int n = 1; n <= 15; ++n) clips.push_back(n);
  for (int n : {103, 105, 201, 500}) clips.push_back(n);
  for (int n : clips) platform::playClip(n);
  // One log entry per request means that none of the 19 clips was missing.
  EXPECT_EQ(headless::entries(headless::Kind::Clip).size(), clips.size());
}

TEST_F(Catalogue, CreatesTheListsEmpty) {
  // Every list gets one entry beforehand. As load() resets only the platform, not g, empty lists
  // afterwards can only come from loadCatalogue.
  g.starList.add(Star{});
  g.objectList.add(WorldObject{});
  g.shotList.add(Shot{});
  g.popupList.add(ScorePopup{});
  g.particleList.add(Particle{});
  g.keyTable.push_back(KeyEntry{99, "Q"});
  load();
  EXPECT_TRUE(g.starList.empty());
  EXPECT_TRUE(g.objectList.empty());
  EXPECT_TRUE(g.shotList.empty());
  EXPECT_TRUE(g.popupList.empty());
  EXPECT_TRUE(g.particleList.empty());
  EXPECT_EQ(g.keyTable.size(), 46u);  // the stray entry is gone, not kept in front
  // Scan code 2 types "1" and opens the table.
  EXPECT_EQ(g.keyTable.front().scanCode, 2);
}

// Loads without writing any files first, since the key table does not depend on them.
class KeyTable : public Catalogue {
 protected:
  void SetUp() override {
    Catalogue::SetUp();
    load();
  }
  // Position in the table of the entry for a scan code, -1 when absent.
  int indexOf(int scanCode) const {
    // Returns the first match, which the test for duplicates relies on.
    for (size_t i = 0; i < g.keyTable.size(); ++i)
      if (g.keyTable[i].scanCode == scanCode) return static_cast<int>(i);
    return -1;
  }
  std::string characterOf(int scanCode) const {
    const int i = indexOf(scanCode);
    // The text for an absent key is longer than one character, so it can't be mistaken for a table
    // entry.
    return i < 0 ? std::string("<none>") : g.keyTable[static_cast<size_t>(i)].character;
  }
};

TEST_F(KeyTable, ScanCodesTypeTheirCharacters) {
  struct Case {
    int scanCode;
    std::string character;
  };
  const Case cases[] = {
      {2, "1"},  {11, "0"},    {30, "A"},    {48, "B"},    {21, "Y"},    {44, "Z"},
      {57, " "}, {12, "ß"_cp}, {26, "Ü"_cp}, {40, "Ä"_cp}, {39, "Ö"_cp}, {52, "."},
      {53, "-"}, {27, "+"},    {51, ","},    {43, "#"},
  };
  for (const Case& c : cases) EXPECT_EQ(characterOf(c.scanCode), c.character) << c.scanCode;
  // Pins the encoding down as a number: one byte, 223, however the literals above are written.
  EXPECT_EQ(characterOf(12), std::string(1, static_cast<char>(223)));
  for (int notAName : {1, 14, 28, 60, 200}) EXPECT_EQ(indexOf(notAName), -1) << notAName;
}

TEST_F(KeyTable, HoldsEachKeyOnceInTableOrder) {
  ASSERT_EQ(g.keyTable.size(), 46u);
  for (const KeyEntry& k : g.keyTable) {
    // One byte each, umlauts included; a two-byte UTF-8 form would fail here.
    EXPECT_EQ(k.character.size(), 1u) << k.scanCode;
    // The pointer difference is the entry's own position, so k must be a reference, not a copy. If
    // entry 5 repeated the scan code of entry 2, indexOf would give 2 and the comparison would
    // fail.
    EXPECT_EQ(indexOf(k.scanCode), &k - g.keyTable.data())
        << "scan code " << k.scanCode << " twice";
  }
  // Keys released in the same frame are typed in table order.
  EXPECT_LT(indexOf(30), indexOf(48));  // "A" before "B"
  EXPECT_LT(indexOf(11), indexOf(30));  // digits before letters
  EXPECT_LT(indexOf(44), indexOf(57));  // "Z" before the blank
  EXPECT_EQ(g.keyTable.back().scanCode, 43);
}

TEST_F(KeyTable, KeysReleasedTogetherAreTypedInTheWholeTablesOrder) {
  // Scan codes front to back, and the characters they type in that order.
  const int scanCodes[] = {2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 30, 48, 46, 32, 18, 33,
                           34, 35, 23, 36, 37, 38, 50, 49, 24, 25, 16, 19, 31, 20, 22, 47,
                           17, 45, 21, 44, 57, 12, 26, 40, 39, 52, 53, 27, 51, 43};
  // The escapes are ß, Ü, Ä and Ö in one byte each. A hex escape runs on through every hex digit
  // behind it, so \xD6 ends properly only because a dot follows; a digit or a letter A to F there
  // would be swallowed.
  const std::string typed = "1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ \xDF\xDC\xC4\xD6.-+,#";
  // Both lengths are asserted before the loop, as it indexes all three by the same i: 10 digits,
  // 26 letters, the blank, 4 German letters and 5 signs make 46.
  ASSERT_EQ(g.keyTable.size(), std::size(scanCodes));
  ASSERT_EQ(typed.size(), std::size(scanCodes));
  for (std::size_t i = 0; i < g.keyTable.size(); ++i) {
    EXPECT_EQ(g.keyTable[i].scanCode, scanCodes[i]) << "entry " << i + 1;
    EXPECT_EQ(g.keyTable[i].character, typed.substr(i, 1)) << "entry " << i + 1;
  }
}

// Every key the game reads for something else stays out of the name, and no
// two keys type the same character, which would leave one of them useless.
TEST_F(KeyTable, LeavesTheGamesOtherKeysAloneAndTypesEachCharacterOnce) {
  for (int other : {key::kEscape, key::kBack, key::kEnter, key::kLeftShift, key::kRightShift,
                    key::kF2, key::kUp, key::kRight, key::kDown})
    EXPECT_EQ(indexOf(other), -1) << "scan code " << other;
  // insert() reports false in second when the character is already in the set.
  std::set<std::string> typed;
  for (const KeyEntry& k : g.keyTable)
    EXPECT_TRUE(typed.insert(k.character).second) << "two keys type " << k.character;
}

}  // namespace
