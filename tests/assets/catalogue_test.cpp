// loadCatalogue: what lands under which number, the cut-outs' pixels, what
// a missing file leaves behind, the lists and the key table.
#include "assets/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "assets/asset_files.h"
#include "core/file_names.h"
#include "core/game_state.h"
#include "core/ids.h"
#include "core/rules.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "support/program_dir.h"

namespace {

// Where a catalogue cutting its strips through files would put the pieces:
// files of the player's that loading must neither write nor delete.
constexpr const char* kPlayersFire = "Feuer.bmp";
constexpr const char* kPlayersDigits = "Zahl.bmp";

// A sprite number the game never loads, to build the test's pictures in.
constexpr int kScratch = 9999;

// Every pixel tells where it came from, and none is black (transparent).
std::uint32_t origin(int x, int y) {
  // Adding 1 to both coordinates keeps pixel (0,0) from being black. The column fills the low
  // byte, so columns stay distinct up to x = 254; the row may run past the green byte, as row 272
  // does: origin(0, 272) is 273 << 8 | 1 = 0x011101.
  return (static_cast<std::uint32_t>(y + 1) << 8) | static_cast<std::uint32_t>(x + 1);
}

class Catalogue : public ::testing::Test {
 protected:
  void SetUp() override { headless::reset(); }

  // Writes a w x h BMP whose pixels say their own position.
  void writeOriginBmp(const std::string& name, int w, int h) {
    headless::makeSprite(kScratch, w, h, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) headless::setSpritePixel(kScratch, x, y, origin(x, y));
    ASSERT_TRUE(platform::saveSprite(kScratch, name));
  }
  void writePlainBmp(const std::string& name, int w, int h) {
    headless::makeSprite(kScratch, w, h, 0x808080);
    ASSERT_TRUE(platform::saveSprite(kScratch, name));
  }
  // Loads from the folder only: nothing built in memory survives.
  void load() {
    headless::reset();
    loadCatalogue(g);
  }
  // The box quad n is drawn in, or 0 x 0 when there is no quad n.
  std::pair<int, int> quadBox(int n) {
    headless::clearLog();
    platform::drawQuad(n, 0, 0, 255);
    const auto quads = headless::entries(headless::Kind::Quad);
    if (quads.empty()) return {0, 0};
    return {quads.back().w, quads.back().h};
  }

  TempProgramDir dir;
  GameState g;
};

TEST_F(Catalogue, FireFramesAreTheSquaresOfTheirStripFromTheTop) {
  writeOriginBmp(file::firePicture(1), 32, 160);
  load();
  for (int f = 0; f < 5; ++f) {
    const int n = assets::fireStrip(1) + f;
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
  writeOriginBmp(file::kDigitPicture, 40, 496);
  load();
  for (int i = 0; i <= 30; ++i) {
    for (int n : {sprite::kBrightDigits + i, sprite::kDigits + i}) {
      ASSERT_EQ(platform::spriteWidth(n), 20) << n;
      ASSERT_EQ(platform::spriteHeight(n), 16) << n;
      EXPECT_EQ(quadBox(n), std::make_pair(20, 16)) << n;
    }
    const int cellX[2] = {0, 20};
    const int layer[2] = {sprite::kBrightDigits, sprite::kDigits};
    for (int side = 0; side < 2; ++side) {
      const int n = layer[side] + i;
      EXPECT_EQ(headless::spritePixel(n, 0, 0), origin(cellX[side], 16 * i)) << n;
      EXPECT_EQ(headless::spritePixel(n, 19, 15), origin(cellX[side] + 19, 16 * i + 15)) << n;
    }
  }
  // Row 17 in full: x 0..19 and 20..39, y 272..287.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 20; ++x) {
      ASSERT_EQ(headless::spritePixel(sprite::kBrightDigits + 17, x, y), origin(x, 272 + y));
      ASSERT_EQ(headless::spritePixel(sprite::kDigits + 17, x, y), origin(20 + x, 272 + y));
    }
}

TEST_F(Catalogue, CuttingLeavesThePlayersFilesAloneAndWritesNone) {
  struct Case {
    bool playerHasFiles;
  };
  for (const Case c : {Case{false}, Case{true}}) {
    writeOriginBmp(file::firePicture(1), 32, 160);
    writeOriginBmp(file::kDigitPicture, 40, 496);
    if (c.playerHasFiles) {
      dir.write(kPlayersFire, "my own picture");
      dir.write(kPlayersDigits, "another one");
    } else {
      platform::deleteFile(kPlayersFire);
      platform::deleteFile(kPlayersDigits);
    }
    load();
    ASSERT_TRUE(platform::hasSprite(assets::fireStrip(1)));
    ASSERT_TRUE(platform::hasSprite(sprite::kDigits + 17));
    if (c.playerHasFiles) {
      EXPECT_EQ(dir.read(kPlayersFire), "my own picture");
      EXPECT_EQ(dir.read(kPlayersDigits), "another one");
    } else {
      EXPECT_FALSE(dir.exists(kPlayersFire));
      EXPECT_FALSE(dir.exists(kPlayersDigits));
    }
  }
}

TEST_F(Catalogue, MissingFilesLeaveTheirNumbersEmptyAndLoadingGoesOn) {
  writeOriginBmp(file::firePicture(1), 32, 160);
  writePlainBmp(file::firePicture(3), 32, 160);
  writePlainBmp(file::kShieldBonusPicture, 32, 32);
  writePlainBmp(file::kShipPicture, 64, 64);
  dir.write(file::kAsteroidPicture, "BM damaged");
  dir.write(file::kClickSound, "RIFF");
  ::testing::internal::CaptureStderr();
  load();
  const std::string said = ::testing::internal::GetCapturedStderr();
  // One line for each file that did not load, saying whether it was there.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), (76 - 4) + (19 - 1)) << said;
  for (const std::string& line :
       {dir.native(file::kAsteroidPicture) + " not loaded: not a file the game can use\n",
        dir.native(file::firePicture(2)) + " not loaded: missing\n",
        dir.native(file::kExplosionSound) + " not loaded: missing\n"})
    EXPECT_NE(said.find("keldorax: " + line), std::string::npos) << line;
  EXPECT_EQ(said.find(dir.native(file::kShieldBonusPicture)), std::string::npos);
  struct Case {
    int number;
    bool loaded;
  };
  const Case cases[] = {
      {assets::fireStrip(1), true},   {assets::fireStrip(1) + 4, true},
      {assets::fireStrip(2), false},  {assets::fireStrip(2) + 4, false},
      {assets::fireStrip(3), true},   {kind::kShieldBonus, true},
      {sprite::kShip, true},          {kind::kAsteroid, false},
      {sprite::kFont, false},         {sprite::kDigitStrip, false},
      {sprite::kBrightDigits, false}, {sprite::kDigits + 30, false},
      {sprite::kBlack, false},        {sprite::kMenuSparkle, false},
      {sprite::kRingShot, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::hasSprite(c.number), c.loaded) << c.number;
    EXPECT_EQ(quadBox(c.number).first > 0, c.loaded) << c.number;
  }
  // Clips: only the one file there is answers.
  headless::clearLog();
  for (int n : {1, 15, clip::kGunFire, clip::kTwinGunFire, clip::kExplosion, clip::kClick})
    platform::playClip(n);
  const auto clips = headless::entries(headless::Kind::Clip);
  ASSERT_EQ(clips.size(), 1u);
  EXPECT_EQ(clips[0].number, clip::kClick);
  EXPECT_EQ(g.keyTable.size(), 46u);
}

TEST_F(Catalogue, TheGeneratedProgramFolderFillsEveryNumber) {
  platform::setProgramDir(KX_GAME_DIR);
  load();
  struct Range {
    int first, last, step, w, h;  // w, h 0: any size
  };
  const Range ranges[] = {
      {sprite::kBlack, sprite::kShip, 1, 0, 0},
      {sprite::kOrangeSparks, sprite::kMenuSparkle, 10, 0, 0},
      {sprite::kFont, sprite::kFont, 1, 0, 0},
      {sprite::kDigitStrip, sprite::kDigitStrip, 1, 40, 496},
      {sprite::kPointer, sprite::kPointer, 1, 0, 0},
      {sprite::kFirstStar, sprite::kLastStar, 1, 0, 0},
      {sprite::kNebula, sprite::kNebula, 1, 0, 0},
      {kind::kAsteroid, kind::kAsteroidB, 1, 0, 0},
      {kind::kSingleGun, kind::kSphere, 10, 0, 0},
      {kind::kLargeAsteroid, kind::kSmallAsteroid, 1, 0, 0},
      {kind::kShieldBonus, kind::kRingBombBonus, 1, 0, 0},
      {sprite::kCardRateFace, sprite::kCardSpreadFace, 1, 0, 0},
      {sprite::kGunShot, sprite::kGunShot + 4, 1, 0, 0},
      {sprite::kTwinGunShot, sprite::kTwinGunShot + 4, 1, 0, 0},
      {sprite::kShrapnel, sprite::kShrapnel + 4, 1, 0, 0},
      {sprite::kRingShot, sprite::kRingShot + 4, 1, 0, 0},
      {sprite::kBrightDigits, sprite::kBrightDigits + 30, 1, 20, 16},
      {sprite::kDigits, sprite::kDigits + 30, 1, 20, 16},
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
  for (int k = 1; k <= assets::kWeaponLevels; ++k)
    for (int f = 0; f < assets::kShotFrames; ++f) {
      const int n = assets::fireStrip(k) + f;
      ASSERT_TRUE(platform::hasSprite(n)) << n;
      EXPECT_EQ(platform::spriteWidth(n), 32) << n;
      EXPECT_EQ(platform::spriteHeight(n), 32) << n;
    }
  EXPECT_GE(platform::spriteWidth(sprite::kFont), 480);
  EXPECT_GE(platform::spriteHeight(sprite::kFont), 90);
  headless::clearLog();
  std::vector<int> clips;
  for (int n = 1; n <= assets::kWeaponLevels; ++n) clips.push_back(n);
  for (int n : {clip::kGunFire, clip::kTwinGunFire, clip::kExplosion, clip::kClick})
    clips.push_back(n);
  for (int n : clips) platform::playClip(n);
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
