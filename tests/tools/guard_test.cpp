// A guard on the shipped level script: an expert on MITTEL gets through
// level 1. Most seeds do; this one is fixed so the test is repeatable, and
// when the random generator changes any seed that is not unlucky will do.
#include <gtest/gtest.h>

#include <string>

#include "journey/flight.h"
#include "journey/level_file.h"

namespace {

constexpr std::uint32_t kGuardSeed = 7;

TEST(LevelGuard, AnExpertOnMittelFinishesLevelOne) {
  journey::Lanes lanes;
  ASSERT_TRUE(journey::readLanesFile(std::string(KX_SOURCE_DIR) + "/data/TXT/LEVEL.txt", lanes));
  journey::FlightPlan plan;
  plan.startLevel = 1;
  plan.actionOdds = 20;
  plan.skill = journey::Skill::Expert;
  plan.seed = kGuardSeed;
  plan.stopAfterLevel = 1;
  plan.particleDensity = 0;  // debris only looks; without it the guard runs twice as fast
  journey::FlightResult r = journey::fly(lanes, plan);
  EXPECT_GE(r.levelsFinished, 1) << "died at km " << r.kmReached << " to "
                                 << journey::causeName(r.deathCause);
}

}  // namespace
