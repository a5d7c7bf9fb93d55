// Guards on the shipped level script: an expert on MITTEL and a newcomer on
// EINFACH both get through level 1. Most seeds do; these are fixed so the
// test is repeatable, and when the random generator changes any seed that
// is not unlucky will do. A newcomer that no longer gets through means the
// opening has grown too hard for a first game.
#include <gtest/gtest.h>

#include <string>

#include "core/file_names.h"
#include "core/level_layout.h"
#include "journey/flight.h"
#include "journey/level_file.h"
#include "support/shipped_files.h"

namespace {

TEST(LevelGuard, LevelOneStaysFinishable) {
  struct Case {
    journey::Skill skill;
    int odds;
    std::uint32_t seed;
  };
  const Case cases[] = {
      {journey::Skill::Expert, kMediumOdds, 7},
      {journey::Skill::Newcomer, kEasyOdds, 4},
  };
  journey::Lanes lanes;
  ASSERT_TRUE(journey::readLanesFile(shippedPath(file::kLevelScript), lanes));
  for (const Case& c : cases) {
    journey::FlightPlan plan;
    plan.startLevel = 1;
    plan.actionOdds = c.odds;
    plan.skill = c.skill;
    plan.seed = c.seed;
    plan.stopAfterLevel = 1;
    plan.particleDensity = 0;  // debris only looks; without it the guard runs twice as fast
    journey::FlightResult r = journey::fly(lanes, plan);
    EXPECT_GE(r.levelsFinished, 1) << journey::skillName(c.skill) << " died at km " << r.kmReached
                                   << " to " << journey::causeName(r.deathCause);
  }
}

}  // namespace
