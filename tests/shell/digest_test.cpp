/*
 * Pins down the digest of a game state, a list of named hashes, from three sides: a single change
 * shows in a single part, equal values give equal parts, and one fixed state gives the constants
 * written down here. A small state is edited row by row for the first check and built twice for
 * the second; a fuller one stands behind the constants. The digest takes in the platform's random
 * generator besides the state, so each test resets the headless platform before its first digest,
 * and the last one seeds it as well.
 */
#include "shell/digest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "assets/asset_files.h"
#include "core/game_state.h"
#include "core/ids.h"
#include "platform/headless/headless.h"
#include "support/enter_mode.h"

namespace {

// Compares by position and joins the names with commas in digest order, such as "lanes,ship"; an
// empty result means that no hash differed. The loop ends with the shorter digest, so unequal
// sizes fail the check without a read past the end.
std::string partsDiffering(const platform::Digest& a, const platform::Digest& b) {
  std::string out;
  EXPECT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    EXPECT_EQ(a[i].name, b[i].name);
    if (a[i].hash != b[i].hash) out += (out.empty() ? "" : ",") + a[i].name;
  }
  return out;
}

struct Change {
  const char* what;
  std::function<void(GameState&)> apply;
  const char* part;  // the one part that must tell
};

// Holds what the changes below need to work on: two unequal objects, so that swapping them can
// show, a shot and a key to edit in place, and "ab" in lane 3 to be split.
GameState sample() {
  GameState g;
  g.degToRad = 0.017453292f;
  g.km = 25;
  g.levelLanes[3] = "ab";
  g.playerName = "HANZ_";
  g.objectList.add(WorldObject{3, 2.5f, 10, 100, 200, 1, 180, 0, 4, 2, 255, 50});
  g.objectList.add(WorldObject{});
  g.shotList.add(Shot{});
  g.keyTable.push_back({30, "A"});
  return g;
}

// Each change of state shows in its own part and in no other, so that a
// drifting replay names where it drifted.
TEST(Digest, EveryChangeShowsInItsOwnPart) {
  // The speed row relies on 1e-45f rounding to the smallest positive float, which a digest of
  // rounded values would miss.
  const Change changes[] = {
      {"a float of the fixed values", [](GameState& g) { g.textScale = 2; }, "fixed"},
      {"the difficulty", [](GameState& g) { g.actionOdds = 14; }, "config"},
      {"the blink phase", [](GameState& g) { g.blinkCounter = 7; }, "modes"},
      {"the quit flag", [](GameState& g) { g.quitRequested = true; }, "modes"},
      {"the mode", [](GameState& g) { startPlaying(g); }, "modes"},
      {"a pause", [](GameState& g) { g.pause = Pause::Waiting; }, "modes"},
      {"a pause's click", [](GameState& g) { g.pause = Pause::Clicking; }, "modes"},
      {"one byte of a lane", [](GameState& g) { g.levelLanes[3] = "ac"; }, "lanes"},
      {"a text moved between lanes",
       [](GameState& g) {
         // Lanes 3 and 4 run together still read "ab", so this shows only if the digest also marks
         // where one lane ends and the next begins.
         g.levelLanes[3] = "a";
         g.levelLanes[4] = "b";
       },
       "lanes"},
      {"the speed by one ulp", [](GameState& g) { g.speed = 1e-45f; }, "journey"},
      {"the name", [](GameState& g) { g.playerName = "HANS_"; }, "ship"},
      {"the pointer", [](GameState& g) { g.cursorY = 1; }, "ship"},
      {"the row latch", [](GameState& g) { g.menuButtonLatch = 1; }, "menu"},
      {"the logo", [](GameState& g) { g.logoHoldCount = 3; }, "intro"},
      {"a star added", [](GameState& g) { g.starList.add(Star{}); }, "stars"},
      {"an object's last field", [](GameState& g) { g.objectList.front().scoreValue = 51; },
       "objects"},
      {"the order of two objects",
       [](GameState& g) {
         // Taken as a copy, because clear() destroys the record that front() refers to. Afterwards
         // the list holds the same two records in the other order, so a sum of record hashes would
         // not notice.
         WorldObject first = g.objectList.front();
         g.objectList.clear();
         g.objectList.add(WorldObject{});
         g.objectList.add(first);
       },
       "objects"},
      {"a shot's side", [](GameState& g) { g.shotList.front().hostile = 1; }, "shots"},
      {"a popup added", [](GameState& g) { g.popupList.add(ScorePopup{}); }, "popups"},
      {"a particle added", [](GameState& g) { g.particleList.add(Particle{}); }, "particles"},
      {"a key's character", [](GameState& g) { g.keyTable[0].character = "B"; }, "keys"},
      {"a draw of the generator", [](GameState&) { platform::random(10); }, "random"},
  };
  for (const Change& c : changes) {
    // Reset and sample are made anew for every row, so neither an edit nor the generator draw of
    // one row reaches the next.
    headless::reset();
    GameState g = sample();
    // Must be taken before apply, which edits g in place.
    const platform::Digest before = digestOf(g);
    c.apply(g);
    // The whole string is compared, so a second differing part, as in "modes,ship", fails just as
    // a missing one does.
    EXPECT_EQ(partsDiffering(before, digestOf(g)), c.part) << c.what;
  }
}

TEST(Digest, ValuesCountNotAddressesNorTheProgramFolder) {
  headless::reset();
  GameState a = sample();
  GameState b = sample();  // other list nodes, other string buffers
  b.programDir = "/tmp/somewhere-else/";
  // No draw falls between the two digests, so the random part agrees too.
  EXPECT_EQ(partsDiffering(digestOf(a), digestOf(b)), "");
}

// Every value set and every record field different, floats with fractions.
GameState fullState() {
  GameState g;
  g.degToRad = 0.017453292f;
  g.screenW = 1024;
  g.screenH = 768;
  g.timeStep = 1;
  g.textScale = 1.0f;
  g.maxWeapon = 15;
  g.framesPerKm = 100;
  g.actionOdds = 20;
  g.particleDensity = 3;
  g.soundOn = 1;
  g.startLevel = 2;
  g.blinkCounter = 17;
  g.spinAngle = 124;
  g.levelLanes[1] = "1111";
  g.levelLanes[22] = " 5 ";
  g.km = 123;
  g.kmFrame = 45;
  g.starKind = 3;
  g.starDensity = "4";
  g.titleCode = 21;
  g.titleTimer = 77;
  g.levelCursor = 2;
  // The float just above 2.3f; a digest that rounded the speed could not tell the two apart.
  g.speed = 2.3000002f;
  g.cursorX = 300;
  g.cursorY = 400;
  g.weapon = 70;
  g.spread = 4;
  g.fireRate = 3;
  g.fireCounter = 5;
  g.ringBomb = 1;
  g.shield = 1;
  g.invulnerability = 99;
  g.points = 4711;
  g.playerName = "ACE_";
  g.menuCode = 12;
  g.menuItem = 2;
  g.menuRowCount = 3;
  g.previousMenuItem = 1;
  g.menuClicked = 1;
  g.menuButtonLatch = 1;
  g.logoZoom = 0.75f;
  g.logoZoomFactor = 1.01f;
  g.logoHoldCount = 9;
  g.starList.add(Star{1003, 900.5f, 100.25f, 33.5f});
  g.objectList.add(WorldObject{kind::kSingleGun, 40.5f, 12, 700.25f, 300.75f, -2.5f, 181.5f, 90.5f,
                               1.5f, 20, 250, 150});
  g.shotList.add(Shot{assets::fireStrip(3), 400.5f, 200.5f, 12.0f, 0.5f, 1, 5, 7.5f, 1});
  g.popupList.add(ScorePopup{5, 100.5f, 200.5f, 240});
  g.particleList.add(Particle{51, 4.5f, 10.5f, 20.5f, 30.5f, 45.5f, 200});
  g.keyTable = {{30, "A"}, {31, "S"}};
  return g;
}

// The committed replays carry digests of states like this one: the same
// state must hash to the same values, part by part, or every recording
// stops verifying. The mode still hashes as the two numbers it once was.
TEST(Digest, AFixedStateHashesAsTheRecordingsExpect) {
  struct Part {
    const char* name;
    std::uint64_t hash;
  };
  // Compared by index, so the rows must stand in digest order.
  const Part parts[] = {
      {"fixed", 0xde7b819857a44fdaull},     {"config", 0xcbca74f16fb126b5ull},
      {"modes", 0x1a97d76ca51aeb38ull},     {"lanes", 0x08f01941885a8defull},
      {"journey", 0x6759423eebef2f2bull},   {"ship", 0x1c35cffe54c3e7c7ull},
      {"menu", 0x6a1383d1b3282089ull},      {"intro", 0xa71b2066af1b81f6ull},
      {"stars", 0xe0ad9032e58d6cc1ull},     {"objects", 0x1d9501d215d25222ull},
      {"shots", 0xddfe74955010b174ull},     {"popups", 0x92bfeeb8538fb28bull},
      {"particles", 0x4f922360cb7ddd5cull}, {"keys", 0xb3bfb44bb3699332ull},
      {"random", 0x22d03b02ce986e8bull},
  };
  headless::reset();
  // The random constant holds for this seed with no draw made before digestOf.
  platform::seedRandom(1234);
  GameState g = fullState();
  const platform::Digest d = digestOf(g);
  // Stops the test here, since the loop runs to d's size and would read past parts if the digest
  // were longer.
  ASSERT_EQ(d.size(), std::size(parts));
  for (std::size_t i = 0; i < d.size(); ++i) {
    EXPECT_EQ(d[i].name, parts[i].name);
    EXPECT_EQ(d[i].hash, parts[i].hash) << parts[i].name;
  }

  struct ModeHash {
    Mode mode;
    std::uint64_t hash;
  };
  // The menu value repeats the "modes" constant above, because fullState leaves the mode at its
  // default.
  const ModeHash modes[] = {{Mode::Menu, 0x1a97d76ca51aeb38ull},
                            {Mode::Playing, 0x8871a37f0b65ed4bull},
                            {Mode::NameEntry, 0x011947ad9fabc948ull},
                            {Mode::Commit, 0x50e2c334fc856551ull}};
  for (const ModeHash& m : modes) {
    enterMode(g, m.mode);
    // Index 2 is "modes", the third row above. The other parts are not compared here, so enterMode
    // may change them.
    EXPECT_EQ(digestOf(g)[2].hash, m.hash) << static_cast<int>(m.mode);
  }
}

}  // namespace
