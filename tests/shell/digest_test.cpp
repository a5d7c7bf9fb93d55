/*
 * Builds a small game state, takes its digest, changes one thing and compares the two digests part
 * by part. A table of changes drives the first test, and each row names the single part whose hash
 * may move. The second test compares two separately built states that hold equal values.
 */
#include "shell/digest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/game_state.h"
#include "platform/headless/headless.h"

namespace {

// Pairs the parts by position and joins the names of those whose hashes differ with commas, in
// digest order. Equal digests give an empty string. A size mismatch is reported as a failure, yet
// the shared leading parts are still compared.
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

// The table's changes rely on this content: front() needs a shot and an object, keyTable[0] needs
// an entry, and the two objects must differ for a swap to show.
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
  const Change changes[] = {
      {"a float of the fixed values", [](GameState& g) { g.textScale = 2; }, "fixed"},
      {"the difficulty", [](GameState& g) { g.actionOdds = 14; }, "config"},
      {"the blink phase", [](GameState& g) { g.blinkCounter = 7; }, "modes"},
      {"the quit flag", [](GameState& g) { g.quitRequested = true; }, "modes"},
      {"one byte of a lane", [](GameState& g) { g.levelLanes[3] = "ac"; }, "lanes"},
      {"a text moved between lanes",
       [](GameState& g) {
         // Joined together, lanes 3 and 4 still read "ab", so a hash that ignored where one lane
         // ends could miss this.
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
         // Copied before clear() removes the record it came from.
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
  // A fresh state for each row keeps earlier changes from adding up. A change that also reached a
  // second part would give something like "modes,ship" and fail.
  for (const Change& c : changes) {
    headless::reset();
    GameState g = sample();
    const platform::Digest before = digestOf(g);
    c.apply(g);
    EXPECT_EQ(partsDiffering(before, digestOf(g)), c.part) << c.what;
  }
}

TEST(Digest, ValuesCountNotAddressesNorTheProgramFolder) {
  headless::reset();
  GameState a = sample();
  GameState b = sample();  // other list nodes, other string buffers
  b.programDir = "/tmp/somewhere-else/";
  EXPECT_EQ(partsDiffering(digestOf(a), digestOf(b)), "");
}

}  // namespace
