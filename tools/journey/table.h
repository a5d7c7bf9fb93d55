// The statistics run: every start level, difficulty and skill over a range
// of seeds, flown in worker processes (the game keeps one machine and one
// random generator per process), then written as CSV and summed up.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <iterator>
#include <string>
#include <vector>

#include "core/level_layout.h"
#include "journey/flight.h"
#include "journey/level_file.h"

namespace journey {

// The flights of one start level, difficulty and pilot.
struct FlightGroup {
  int startLevel;
  int odds;
  Skill skill;
  bool operator==(const FlightGroup&) const = default;
};

// Every start level, difficulty and skill of the lists, and the extra
// groups besides.
struct TablePlan {
  std::vector<int> startLevels{1, 2, 3, 4, 5};
  std::vector<int> difficulties{kEasyOdds, kMediumOdds, kHardOdds};
  std::vector<Skill> skills{std::begin(kDefaultSkills), std::end(kDefaultSkills)};
  std::vector<FlightGroup> extraGroups;
  std::uint32_t seedBase = 1;
  int seeds = 30;
  int jobs = 0;  // 0: every core
  int stopAfterLevel = 0;
};

std::vector<FlightPlan> flightsOf(const TablePlan& plan);
// Adds the groups a target judges with a pilot the plan leaves out, within
// its start levels and difficulties: what a run of the targets must fly.
void addTargetGroups(TablePlan& plan);
// Flies them all; results in the order of `flights`.
std::vector<FlightResult> flyAll(const Lanes& lanes, const std::vector<FlightPlan>& flights,
                                 int jobs);

void writeCsv(std::ostream& out, const std::vector<FlightResult>& results);
// Reads what writeCsv wrote; false on a malformed line.
bool readCsv(std::istream& in, std::vector<FlightResult>& results);

// The readable table: one row per start level, difficulty and skill.
void printSummary(std::ostream& out, const std::vector<FlightResult>& results);

// The shares the retune aims at, checked against a run of the whole table.
struct Target {
  std::string text;
  bool met;
  std::string figure;
};
// The last level runs to the end card at `endCardColumn`.
std::vector<Target> checkTargets(const std::vector<FlightResult>& results, int endCardColumn);

// Flies the last level to its end card on every difficulty, with the
// pilots that get there, and reports each flight that still met something
// homing or firing when the card came up; also when no flight got there.
struct CalmEndPlan {
  std::uint32_t seedBase = 1;
  int seeds = 3;
  int jobs = 0;
};
std::vector<std::string> checkCalmEnd(const Lanes& lanes, const CalmEndPlan& plan);

}  // namespace journey
