// The shipped level script, flown through the interpreter kilometre by
// kilometre from every start level: every card is seen, warp flight sits
// between the levels, every stage brings the opponents its card names, and
// the end card runs out before any lane does.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/file_names.h"
#include "core/game_state.h"
#include "core/ids.h"
#include "files/level_script.h"
#include "platform/platform.h"
#include "support/program_dir.h"
#include "support/shipped_files.h"
#include "support/world_state.h"
#include "world/level.h"

namespace {

struct Stage {
  int code = 0;
  int firstKm = 0;
  std::map<int, int> spawned;  // kind -> count
  int nebulae = 0;
};

struct Journey {
  std::vector<Stage> stages;
  std::vector<int> frameOfCode;
  int lastKm = 0;
  bool starKindsInRange = true;
  float speedBeforeLevel[5] = {};  // speed in the frame before each level's first column
  std::size_t shortestLane = 0;
};

// Plays the lane pass, the kilometre count and the warp ramp as the frame
// loop runs them, until the end card's 500th frame.
Journey fly(int startLevel, std::uint32_t seed = 0) {
  TempProgramDir dir;
  dir.write(file::kLevelScript, readShipped(file::kLevelScript));
  GameState g = worldState();
  readLevelScript(g);
  platform::seedRandom(seed != 0 ? seed : static_cast<std::uint32_t>(startLevel));
  g.titleCode = 0;
  g.titleTimer = 0;
  startAtLevel(g, startLevel);
  startPlaying(g);

  Journey j;
  j.shortestLane = g.levelLanes[1].size();
  for (int lane = 1; lane <= 22; ++lane)
    j.shortestLane = std::min(j.shortestLane, g.levelLanes[lane].size());

  for (int frame = 0; frame < 100000; ++frame) {
    advanceKm(g, g.mode == Mode::Playing);
    for (int level = 1; level < 5; ++level)
      if (g.km == levelStartKm[static_cast<std::size_t>(level)] && g.kmFrame == 0)
        j.speedBeforeLevel[level] = g.speed;
    spawnStep(g, g.mode != Mode::Menu);
    rampSpeed(g, g.mode != Mode::Menu);
    if (g.starKind < 0 || g.starKind > 7) j.starKindsInRange = false;
    if (g.titleTimer == 1) j.stages.push_back(Stage{g.titleCode, g.km, {}, 0});
    if (!j.stages.empty()) {
      for (const WorldObject& o : g.objectList) j.stages.back().spawned[o.kind]++;
      j.stages.back().nebulae += static_cast<int>(g.starList.count());
    }
    g.objectList.clear();
    g.starList.clear();
    j.lastKm = g.km;
    if (g.titleCode == 61 && g.titleTimer == 500) break;
  }
  return j;
}

std::vector<int> codes(const Journey& j) {
  std::vector<int> out;
  for (const Stage& s : j.stages) out.push_back(s.code);
  return out;
}

const std::vector<int> kAllCards = {11, 12, 13, 14, 21, 22, 23, 31, 32,
                                    33, 41, 42, 43, 51, 52, 53, 61};

TEST(ShippedJourney, FromLevelOneEveryCardShowsInOrderAndTheEndCardRunsOut) {
  Journey j = fly(1);
  EXPECT_EQ(codes(j), kAllCards);
  ASSERT_FALSE(j.stages.empty());
  EXPECT_EQ(j.stages.back().code, 61);
  // The lanes reach past every column the game reads, so no empty column
  // (every enemy in every frame) is ever met.
  EXPECT_LT(static_cast<std::size_t>(j.lastKm), j.shortestLane);
  EXPECT_TRUE(j.starKindsInRange);
}

TEST(ShippedJourney, WarpFlightCarriesTheShipIntoEveryNextLevel) {
  Journey j = fly(1);
  for (int level = 1; level < 5; ++level)
    EXPECT_EQ(j.speedBeforeLevel[level], 10.000002f) << "into level " << level + 1;
}

TEST(ShippedJourney, EveryStartLevelOpensWithItsFirstCardAndRunsToTheEnd) {
  const int firstCard[] = {11, 21, 31, 41, 51};
  for (int level = 1; level <= 5; ++level) {
    Journey j = fly(level);
    std::vector<int> seen = codes(j);
    ASSERT_FALSE(seen.empty()) << level;
    EXPECT_EQ(seen.front(), firstCard[level - 1]) << level;
    EXPECT_EQ(seen.back(), 61) << level;
    EXPECT_EQ(j.stages.front().firstKm, levelStartKm[static_cast<std::size_t>(level - 1)] + 1);
    EXPECT_TRUE(j.starKindsInRange) << level;
  }
}

TEST(ShippedJourney, EachStageBringsTheOpponentsItsCardNames) {
  // The kinds a card's subtitle promises: the belt of asteroids, the
  // fighters of each line, the mines of the walls, and so on.
  const std::map<int, std::set<int>> named = {
      {11, {kind::kAsteroid, kind::kAsteroidB, kind::kLargeAsteroid}},
      {12, {kind::kSingleGun}},
      {13, {kind::kTwinGun}},
      {14, {kind::kMine}},
      {21, {kind::kAimer}},
      {22, {kind::kSphere}},
      {23, {kind::kMine}},
      {32, {kind::kHomingMine}},
      {33, {kind::kHomingShip}},
      {41, {kind::kFanShooter}},
      {42, {kind::kDodger}},
      {43, {kind::kCarrier}},
      // Nothing homes in the last level: a carrier's homing ships or a fan
      // shooter could still circle the ship when "E N D E" comes up.
      {51, {kind::kDodger, kind::kAimer}},
      {52, {kind::kMine}},
      {53, {kind::kSingleGun, kind::kTwinGun, kind::kAimer, kind::kDodger}},
  };
  // A sparse lane spawns by chance, so one flight may miss a kind that the
  // stage brings in most: the promise holds over a few flights.
  std::map<int, std::set<int>> met;
  for (std::uint32_t seed = 1; seed <= 8; ++seed)
    for (const Stage& s : fly(1, seed).stages)
      for (const auto& [kind, count] : s.spawned)
        if (count > 0) met[s.code].insert(kind);
  for (const auto& [code, kinds] : named)
    for (int kind : kinds) EXPECT_TRUE(met[code].count(kind)) << code << " " << kind;
  Journey j = fly(1);
  // The gas cloud hides its opponents in nebulae.
  for (const Stage& s : j.stages) {
    if (s.code == 31) {
      EXPECT_GT(s.nebulae, 100) << "nebulae in stage 31";
    }
  }
}

TEST(ShippedJourney, LaterLevelsSendMoreOpponentsPerKilometre) {
  Journey j = fly(1);
  std::map<int, double> objects, kms;  // by level
  for (std::size_t i = 0; i + 1 < j.stages.size(); ++i) {
    int level = j.stages[i].code / 10;
    for (const auto& [spawned, n] : j.stages[i].spawned)
      if (spawned < kind::kFirstBonus) objects[level] += n;
    kms[level] += j.stages[i + 1].firstKm - j.stages[i].firstKm;
  }
  std::map<int, double> perKm;
  for (int level = 1; level <= 5; ++level) perKm[level] = objects[level] / kms[level];
  for (int level = 2; level <= 5; ++level)
    EXPECT_LT(perKm[level - 1], perKm[level]) << "level " << level;
}

}  // namespace
