// The level generator is Python and cannot include the game's layout, so the
// numbers it repeats are read out of its source and held against the game's.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/lane_spawns.h"
#include "core/level_layout.h"
#include "journey/flight.h"
#include "journey/level_file.h"

namespace {

std::string generatorSource() {
  std::ifstream in(std::string(KX_SOURCE_DIR) + "/tools/levelgen.py");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The numbers of a top-level "NAME = 5" or "NAME = [1, 2, 3]"; empty when the
// name is not assigned at the start of a line.
std::vector<int> assignedNumbers(const std::string& source, const std::string& name) {
  std::vector<int> out;
  std::string head = "\n" + name + " = ";
  std::size_t at = source.find(head);
  if (at == std::string::npos) return out;
  std::size_t end = source.find('\n', at + head.size());
  std::string value = source.substr(at + head.size(), end - at - head.size());
  value = value.substr(0, value.find('#'));
  int n = 0;
  bool inNumber = false;
  for (char c : value + " ") {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      n = n * 10 + (c - '0');
      inNumber = true;
    } else if (inNumber) {
      out.push_back(n);
      n = 0;
      inNumber = false;
    }
  }
  return out;
}

TEST(LevelGenerator, RepeatsTheGamesLayout) {
  std::vector<int> firstColumns;
  for (int level = 1; level <= kLevelCount; ++level)
    firstColumns.push_back(levelFirstColumn(level));
  struct Case {
    const char* name;
    std::vector<int> game;
  };
  // The lanes whose kind fires, homes or launches, and of those the ones
  // that home or launch: what the calm at the journey's end keeps out.
  std::vector<int> restless, hunting;
  for (int l = lane::kFirstObject; l <= lane::kLastObject; ++l) {
    const KindRow& row = kindRow(laneSpawn(l).kind);
    if (!journey::restless(row.kind)) continue;
    restless.push_back(l);
    if (row.turnRate != 0 || row.launches) hunting.push_back(l);
  }
  const Case cases[] = {
      {"LEVEL_FIRST", firstColumns},     {"LANES", {lane::kCount}},
      {"RESTLESS_LANES", restless},      {"HOMING_LANES", hunting},
      {"CALM_KMS", {journey::kCalmKms}},
  };
  std::string source = generatorSource();
  ASSERT_FALSE(source.empty()) << "tools/levelgen.py not found";
  for (const Case& c : cases) EXPECT_EQ(assignedNumbers(source, c.name), c.game) << c.name;
}

}  // namespace
