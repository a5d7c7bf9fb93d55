/*
 * Checks the autosave both ways in a temporary program folder. What saveGame writes is compared
 * byte by byte with contents put together from whole numbers; loadGame is given files built the
 * same way, whole, cut short or with odd values, and the restored state is compared. The layout
 * behind the tests is one text line, ten header numbers, then stars, objects, shots and particles,
 * each list led by its count. Saving also resets the state to the menu, so a test that needs the
 * old values afterwards has to copy them first.
 */
#include "files/autosave.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/asset_files.h"
#include "core/file_names.h"
#include "core/ids.h"
#include "core/spawn.h"
#include "shell/resets.h"
#include "support/enter_mode.h"
#include "support/play_state.h"

namespace {

// Builds file contents from whole numbers, little-endian, as a person would
// write them down from the layout.
struct Bytes {
  std::string s;
  Bytes& line(const std::string& text) {
    s += text + "\r\n";
    return *this;
  }
  Bytes& i(std::int32_t v) {
    // The shift runs on the unsigned value, so negative numbers come out as two's complement: -2
    // becomes FE FF FF FF, lowest byte first.
    auto u = static_cast<std::uint32_t>(v);
    for (int k = 0; k < 4; ++k) s += static_cast<char>((u >> (8 * k)) & 0xFF);
    return *this;
  }
  Bytes& ints(std::initializer_list<std::int32_t> vs) {
    for (std::int32_t v : vs) i(v);
    return *this;
  }
};

class AutosaveTest : public ::testing::Test {
 protected:
  void SetUp() override { headless::reset(); }
  TempProgramDir dir;
  GameState g = playingState();
};

TEST_F(AutosaveTest, SaveWritesTheExactLayoutWithFloatsRoundedHalfToEven) {
  g.speed = 10.000002f;
  g.kmFrame = 37;
  g.km = 195;
  g.starKind = 3;
  g.points = 1234;
  g.weapon = 60;
  g.shield = 1;
  g.ringBomb = 0;
  g.spread = 3;
  g.fireRate = 4;
  // The fractions set below test the rounding: 200.5 goes to 200 but 35.5 to 36, 90.5 to 90 and
  // -1.5 to -2, to the even neighbour each time. A heading of 359.9 becomes 360 and is not wrapped
  // to 0.
  Star& star = AddStar(g, sprite::kFirstStar + 2, 0, 0, 0);
  star.x = 100.4f;
  star.y = 200.5f;
  star.depth = 35.5f;
  WorldObject& a = AddObject(g, kind::kSingleGun, 48, 8, 0, 0, 15, 180, 0, 0, 20, 255, 4);
  a.x = 640.5f;
  a.y = 77.25f;
  a.rotation = 90.5f;
  a.spin = -1.5f;
  WorldObject& b = AddObject(g, kind::kLargeAsteroid, 0, 24, 700, 300, 22, 170, 0, 5, 0, 250, 12);
  b.size = 35.4999f;
  b.rotation = 91.5f;
  b.heading = 359.9f;
  Particle& p = AddParticle(g, sprite::kMenuSparkle, 0, 512, 315, 0, 0, 200);
  p.size = 2.5f;
  AddPopup(g, 9, 10, 10, 250);  // popups are not part of a save
  saveGame(g);

  Bytes want;
  want.line("[autosave]");
  // Header order: speed, kmFrame, km, starKind, points, weapon, shield, ringBomb, spread,
  // fireRate. Four lists follow, and the empty shot list still writes its count of 0.
  want.ints({10, 37, 195, 3, 1234, 60, 1, 0, 3, 4});
  want.ints({1, sprite::kFirstStar + 2, 100, 200, 36});
  want.ints({2, kind::kSingleGun, 48, 8, 640, 77, 15, 180, 90, -2, 20, 255, 4});
  want.ints({kind::kLargeAsteroid, 35, 24, 700, 300, 22, 360, 92, 5, 0, 250, 12});
  want.ints({0});
  want.ints({1, 51, 2, 512, 315, 0, 0, 200});
  EXPECT_EQ(dir.read(file::kAutosave), want.s);
}

TEST_F(AutosaveTest, SaveResetsToTheMenuButLeavesListsAndCardsAlone) {
  g.startLevel = 3;
  g.points = 500;
  g.weapon = 90;
  g.shield = 1;
  g.ringBomb = 1;
  g.spread = 4;
  g.fireRate = 3;
  g.speed = 4.5f;
  g.km = 230;
  g.kmFrame = 12;
  g.starKind = 5;
  enterMode(g, Mode::NameEntry);  // Esc also leaves a name entry
  g.titleCode = 31;
  g.titleTimer = 40;
  AddObject(g, kind::kAsteroid, 40, 6, 100, 100, 10, 180, 0, 0, 0, 255, 2);
  // saveGame has to write the file before it resets the header fields, or the file would hold the
  // menu's values. The card and the lists are not reset.
  saveGame(g);

  EXPECT_EQ(g.mode, Mode::Menu);
  EXPECT_EQ(g.menuCode, menu::kPlay);
  EXPECT_EQ(g.menuItem, 1);
  EXPECT_FLOAT_EQ(g.speed, 1.0f);
  // 99 is the last frame of a kilometre; loadGame pulls larger values back to it.
  EXPECT_EQ(g.kmFrame, 99);
  EXPECT_EQ(g.km, 20);
  EXPECT_EQ(g.starKind, 0);
  EXPECT_EQ(g.points, 0);
  EXPECT_EQ(g.shield, 0);
  EXPECT_EQ(g.ringBomb, 0);
  EXPECT_EQ(g.spread, 2);
  EXPECT_EQ(g.fireRate, 2);
  EXPECT_EQ(g.weapon, 60);
  EXPECT_EQ(g.titleCode, 31);
  EXPECT_EQ(g.titleTimer, 40);
  EXPECT_EQ(g.objectList.count(), 1u) << "the left game's objects fly on behind the menu";
}

TEST_F(AutosaveTest, SaveReplacesTheOldFileWhole) {
  dir.write(file::kAutosave, std::string(5000, 'x'));
  saveGame(g);
  std::string saved = dir.read(file::kAutosave);
  // 12 bytes of first line, ten header numbers of 4 bytes and four counts of 0 make 68. Nothing of
  // the 5000 old bytes may remain behind them.
  EXPECT_EQ(saved.size(), 12u + 40u + 16u);
  EXPECT_EQ(saved.substr(0, 12), "[autosave]\r\n");
}

TEST_F(AutosaveTest, SaveThatCannotLandStillLeavesTheGame) {
  // A folder where the file should be: the rename over it fails.
  dir.write(std::string(file::kAutosave) + "\\keep", "old");
  g.points = 42;
  // The reset to the menu does not depend on the write: mode and points change although no new
  // save exists, and the old content in the way stays.
  saveGame(g);
  EXPECT_EQ(g.mode, Mode::Menu);
  EXPECT_EQ(g.points, 0);
  EXPECT_EQ(dir.read(std::string(file::kAutosave) + "\\keep"), "old");
}

TEST_F(AutosaveTest, LoadRestoresHeaderAndEveryListInSavedOrder) {
  g.speed = 0.9000002f;
  g.kmFrame = 41;
  g.km = 321;
  g.starKind = 2;
  g.points = 77;
  g.weapon = 110;
  g.shield = 1;
  g.ringBomb = 1;
  g.spread = 4;
  g.fireRate = 3;
  for (int i = 0; i < 3; ++i) AddStar(g, sprite::kFirstStar + i, 300 + i, 10 * i, 20 + i);
  const int kinds[] = {kind::kAsteroid, kind::kSingleGun, kind::kTwinGun};
  for (int i = 0; i < 3; ++i)
    AddObject(g, kinds[i], 32, 6 + i, 900, 50 * i, 10, 180, i, 1, 0, 255, 2);
  AddShot(g, assets::fireStrip(11), 40, 50, 12, 0, 0, 5, 11, 0);
  AddShot(g, assets::fireStrip(11) + 1, 28, 50, 12, 0, 2, 5, 11, 0);
  AddParticle(g, sprite::kRedSparks, 4, 5, 6, 7, 8, 9);
  // Copied before saveGame, whose reset changes the header fields; the lists are compared with
  // this copy further down.
  GameState before = g;
  saveGame(g);

  GameState restored = playingState();
  restored.fireCounter = 9;
  restored.titleCode = 55;
  restored.invulnerability = 17;
  loadGame(restored);

  EXPECT_FLOAT_EQ(restored.speed, 1.0f);
  EXPECT_EQ(restored.kmFrame, 41);
  EXPECT_EQ(restored.km, 321);
  EXPECT_EQ(restored.starKind, 2);
  EXPECT_EQ(restored.points, 77);
  EXPECT_EQ(restored.weapon, 110);
  EXPECT_EQ(restored.shield, 1);
  EXPECT_EQ(restored.ringBomb, 1);
  EXPECT_EQ(restored.spread, 4);
  EXPECT_EQ(restored.fireRate, 3);
  // The file holds no fireCounter, so the load sets it to 0 instead of leaving the 9.
  EXPECT_EQ(restored.fireCounter, 0);
  EXPECT_EQ(restored.titleCode, 55) << "card state is not in the file";
  EXPECT_EQ(restored.invulnerability, 17);

  // Each of these helpers lays one list out as a flat row of numbers in list order, so a single
  // comparison covers count, order and the saved fields.
  auto starsOf = [](const GameState& s) {
    std::vector<int> v;
    for (const Star& r : s.starList)
      v.insert(v.end(), {r.sprite, int(r.x), int(r.y), int(r.depth)});
    return v;
  };
  auto objectsOf = [](const GameState& s) {
    std::vector<int> v;
    for (const WorldObject& o : s.objectList)
      v.insert(v.end(),
               {o.kind, int(o.size), o.energy, int(o.x), int(o.y), int(o.velocity), int(o.heading),
                int(o.rotation), int(o.spin), o.wobble, o.alpha, o.scoreValue});
    return v;
  };
  auto shotsOf = [](const GameState& s) {
    std::vector<int> v;
    for (const Shot& r : s.shotList)
      v.insert(v.end(), {r.sprite, int(r.x), int(r.y), int(r.velocity), int(r.heading), r.age,
                         r.fadeEnd, int(r.power), r.hostile});
    return v;
  };
  auto particlesOf = [](const GameState& s) {
    std::vector<int> v;
    for (const Particle& p : s.particleList)
      v.insert(v.end(),
               {p.sprite, int(p.size), int(p.x), int(p.y), int(p.velocity), int(p.angle), p.alpha});
    return v;
  };
  EXPECT_EQ(starsOf(restored), starsOf(before));
  EXPECT_EQ(objectsOf(restored), objectsOf(before));
  EXPECT_EQ(shotsOf(restored), shotsOf(before));
  EXPECT_EQ(particlesOf(restored), particlesOf(before));
}

TEST_F(AutosaveTest, LoadWithoutAFileChangesNothing) {
  g.km = 20;
  g.weapon = 40;
  loadGame(g);
  EXPECT_EQ(g.km, 20);
  EXPECT_EQ(g.weapon, 40);
  EXPECT_TRUE(g.starList.empty());
}

// The first line is read up to its end by the usual line rules and never
// looked at, so the numbers behind it load whatever the line says or however
// long it is.
TEST_F(AutosaveTest, LoadSkipsAnyFirstLineUpToItsEnd) {
  // Header, then one star and empty object, shot and particle lists.
  const std::string body = Bytes{}
                               .ints({1, 7, 250, 3, 4321, 90, 0, 1, 3, 2})
                               .ints({1, 1002, 640, 120, 33})
                               .ints({0, 0, 0})
                               .s;
  struct Case {
    const char* name;
    std::string firstLine;
  };
  // The first line ends at LF, at NUL, or at CR together with the one byte after it, whatever that
  // is. One byte too many or too few would shift the numbers behind it, and kmFrame would no
  // longer read 7. The NUL is added as a char because a string built from a plain literal stops
  // there.
  const std::vector<Case> cases{
      {"as written", "[autosave]\r\n"},
      {"another text", "SPIELSTAND VOM MONTAG\r\n"},
      {"empty line", "\r\n"},
      {"LF only", "[autosave]\n"},
      {"CR and any byte", "[autosave]\rX"},
      {"ended by NUL", std::string("[autosave]") + '\0'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write(file::kAutosave, c.firstLine + body);
    GameState s = playingState();
    loadGame(s);
    EXPECT_EQ(s.kmFrame, 7);
    EXPECT_EQ(s.km, 250);
    EXPECT_EQ(s.points, 4321);
    EXPECT_EQ(s.fireRate, 2);
    ASSERT_EQ(s.starList.count(), 1u);
    EXPECT_EQ(s.starList.front().sprite, sprite::kFirstStar + 1);
    EXPECT_FLOAT_EQ(s.starList.front().depth, 33.0f);
    EXPECT_TRUE(s.objectList.empty());
  }
}

// A valid save: 2 stars, 1 object, no shots, 1 particle.
Bytes validSave() {
  Bytes b;
  b.line("[autosave]");
  b.ints({1, 50, 300, 4, 999, 80, 0, 1, 3, 3});
  b.ints({2, sprite::kFirstStar, 10, 20, 30, sprite::kFirstStar + 1, 11, 21, 31});
  b.ints({1, kind::kAsteroid, 40, 6, 500, 400, 10, 180, 0, 0, 0, 255, 2});
  b.ints({0});
  b.ints({1, 11, 3, 100, 100, 5, 90, 255});
  return b;
}

TEST_F(AutosaveTest, DamagedFilesRestoreWhatIsWholeAndNothingElse) {
  const std::string header = "[autosave]\r\n";
  const std::string full = validSave().s;
  // This is the offset of the star count. From here the star list takes 4 + 2 * 16 = 36 bytes, the
  // object list 4 + 48 = 52, the shot count 4 and the particle list 4 + 28; the cuts below are
  // built from these sums.
  const std::size_t listsStart = header.size() + 40;
  struct Case {
    const char* name;
    std::string bytes;
    int km;  // 20 when the header did not get that far
    std::size_t stars, objects, shots, particles;
  };
  // A record counts when it is whole: 4 + 16 + 9 bytes hold one star and a piece of the second, so
  // one star is restored. A negative count ends the load there, and the later lists stay empty
  // although their bytes are in the file. A header that is cut short leaves km at the 20 of the
  // starting state.
  const std::vector<Case> cases{
      {"valid", full, 300, 2, 1, 0, 1},
      {"empty file", "", 20, 0, 0, 0, 0},
      {"header line only", header, 20, 0, 0, 0, 0},
      {"no line end at all", std::string(300, 'A'), 20, 0, 0, 0, 0},
      {"truncated header", full.substr(0, header.size() + 10), 20, 0, 0, 0, 0},
      {"header without lists", full.substr(0, listsStart), 300, 0, 0, 0, 0},
      {"truncated star list", full.substr(0, listsStart + 4 + 16 + 9), 300, 1, 0, 0, 0},
      {"truncated last record", full.substr(0, full.size() - 1), 300, 2, 1, 0, 0},
      {"negative star count",
       Bytes{header}.ints({1, 50, 300, 4, 999, 80, 0, 1, 3, 3, -1}).s + full.substr(listsStart + 4),
       300, 0, 0, 0, 0},
      {"negative object count",
       full.substr(0, listsStart + 36) + Bytes{}.i(INT_MIN).s + full.substr(listsStart + 40), 300,
       2, 0, 0, 0},
      {"huge shot count", full.substr(0, listsStart + 36 + 52) + Bytes{}.i(INT_MAX).s + "tail", 300,
       2, 1, 0, 0},
      {"trailing bytes", full + "junk after the end", 300, 2, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write(file::kAutosave, c.bytes);
    GameState s = playingState();
    loadGame(s);
    EXPECT_EQ(s.km, c.km);
    EXPECT_EQ(s.starList.count(), c.stars);
    EXPECT_EQ(s.objectList.count(), c.objects);
    EXPECT_EQ(s.shotList.count(), c.shots);
    EXPECT_EQ(s.particleList.count(), c.particles);
    if (c.stars > 0) {
      EXPECT_EQ(s.starList.front().sprite, sprite::kFirstStar);
    }
    if (c.objects > 0) {
      EXPECT_EQ(s.objectList.front().kind, kind::kAsteroid);
    }
  }
}

TEST_F(AutosaveTest, HugeCountReadsNoMoreRecordsThanTheFileHolds) {
  Bytes b;
  b.line("[autosave]");
  b.ints({1, 50, 300, 4, 999, 80, 0, 1, 3, 3, INT_MAX});
  // Five whole stars of 16 bytes and 7 bytes over follow a count of INT_MAX. The end of the data
  // stops the reading, not the count, and the odd bytes do not become a sixth star.
  b.s += std::string(16 * 5 + 7, '\1');
  dir.write(file::kAutosave, b.s);
  loadGame(g);
  EXPECT_EQ(g.starList.count(), 5u);
  EXPECT_TRUE(g.objectList.empty());
}

TEST_F(AutosaveTest, KmFrameAtOrBeyondTheKilometreIsPulledBackSoTheJourneyGoesOn) {
  struct Case {
    int saved, restored;
  };
  // Values from -1 to 99 come back unchanged and those outside become 99, from below too: -2 gives
  // 99 rather than 0.
  for (Case c : {Case{99, 99}, Case{100, 99}, Case{250000, 99}, Case{0, 0}, Case{-1, -1},
                 Case{-2, 99}, Case{INT_MIN, 99}}) {
    SCOPED_TRACE(c.saved);
    Bytes b;
    b.line("[autosave]");
    // The last four zeros are the counts of the empty lists.
    b.ints({1, c.saved, 300, 4, 0, 80, 0, 0, 2, 2, 0, 0, 0, 0});
    dir.write(file::kAutosave, b.s);
    GameState s = playingState();
    loadGame(s);
    EXPECT_EQ(s.kmFrame, c.restored);
  }
}

// A hand-edited save must not leave a world that can never empty itself:
// speed stays between cruising and warp, an object is never stronger than
// intact. Genuine values come back as they were.
TEST_F(AutosaveTest, OutlandishSpeedAndOpacityAreBroughtIntoRange) {
  struct Case {
    int speed, alpha;
    float restoredSpeed;
    int restoredAlpha;
  };
  // Speed is held between 1 and 10, so 0 and -7 give 1 and INT_MAX gives 10. Alpha has a ceiling
  // of 255 but no floor: -3 stays as it is.
  for (Case c :
       {Case{1, 255, 1.0f, 255}, Case{10, 250, 10.0f, 250}, Case{4, 30, 4.0f, 30},
        Case{0, 256, 1.0f, 255}, Case{-7, INT_MAX, 1.0f, 255}, Case{INT_MAX, -3, 10.0f, -3}}) {
    SCOPED_TRACE(testing::Message() << c.speed << " / " << c.alpha);
    Bytes b;
    b.line("[autosave]");
    b.ints({c.speed, 50, 300, 4, 0, 80, 0, 0, 2, 2});
    // No stars, one object of twelve numbers with alpha as the eleventh, then no shots and no
    // particles.
    b.ints({0, 1, kind::kAsteroid, 40, 6, 500, 300, 20, 180, 0, 0, 0, c.alpha, 2, 0, 0});
    dir.write(file::kAutosave, b.s);
    GameState s = playingState();
    loadGame(s);
    EXPECT_EQ(s.speed, c.restoredSpeed);
    ASSERT_EQ(s.objectList.count(), 1u);
    EXPECT_EQ(s.objectList.front().alpha, c.restoredAlpha);
  }
}

}  // namespace
