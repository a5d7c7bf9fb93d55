// The shipped level script, flown through the interpreter kilometre by
// kilometre from every start level: every card is seen, warp flight sits
// between the levels, every stage brings the opponents its card names, and
// the end card runs out before any lane does.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "files/level_script.h"
#include "platform/platform.h"
#include "support/program_dir.h"
#include "support/world_state.h"
#include "world/level.h"

namespace {

std::string shippedLevelScript() {
  std::ifstream in(std::string(KX_SOURCE_DIR) + "/data/TXT/LEVEL.txt", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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
  dir.write("TXT\\LEVEL.txt", shippedLevelScript());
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
      {11, {2011, 2012, 2131}},
      {12, {2021}},
      {13, {2031}},
      {14, {2061}},
      {21, {2051}},
      {22, {2121}},
      {23, {2061}},
      {32, {2071}},
      {33, {2081}},
      {41, {2111}},
      {42, {2091}},
      {43, {2101}},
      {51, {2071, 2081}},
      {52, {2061}},
      // The finale's aliens are the ones that fly straight: a carrier's
      // homing ships or a fan shooter would still circle the ship when
      // "E N D E" comes up.
      {53, {2021, 2031, 2051, 2091}},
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
    for (const auto& [kind, n] : j.stages[i].spawned)
      if (kind < 4000) objects[level] += n;
    kms[level] += j.stages[i + 1].firstKm - j.stages[i].firstKm;
  }
  std::map<int, double> perKm;
  for (int level = 1; level <= 5; ++level) perKm[level] = objects[level] / kms[level];
  for (int level = 2; level <= 5; ++level)
    EXPECT_LT(perKm[level - 1], perKm[level]) << "level " << level;
}

}  // namespace
