// The journey targets judged on small made-up tables: the edges of a band,
// the grade order, and the lines that pool flights or only appear when
// there is something to judge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/level_layout.h"
#include "journey/table.h"

namespace {

using journey::FlightResult;
using journey::Skill;
using journey::Target;

// n flights from `level`, the first `through` of them to the journey's end,
// the rest ending at `deathKm`.
void addFlights(std::vector<FlightResult>& out, int level, int odds, Skill skill, int n,
                int through, int deathKm = 100) {
  for (int i = 0; i < n; ++i) {
    FlightResult r;
    r.plan.startLevel = level;
    r.plan.actionOdds = odds;
    r.plan.skill = skill;
    r.plan.seed = static_cast<std::uint32_t>(i + 1);
    r.finishedJourney = i < through;
    r.kmReached = r.finishedJourney ? 509 : deathKm + i;
    r.levelsFinished = r.finishedJourney ? kLevelCount + 1 - level : 0;
    out.push_back(r);
  }
}

const Target* find(const std::vector<Target>& targets, const std::string& text) {
  for (const Target& t : targets)
    if (t.text == text) return &t;
  return nullptr;
}

TEST(JourneyTargets, ABandHoldsBothItsEnds) {
  const struct {
    int through;
    bool met;
    const char* figure;
  } cases[] = {{0, false, "0%"}, {1, true, "20%"}, {2, true, "40%"}, {3, false, "60%"}};
  for (const auto& c : cases) {
    std::vector<FlightResult> rs;
    addFlights(rs, 1, kMediumOdds, Skill::Expert, 5, c.through);
    std::vector<Target> targets = journey::checkTargets(rs);
    const Target* t = find(targets, "expert MITTEL from 1 finishes the journey 20-40%");
    ASSERT_NE(t, nullptr) << c.through;
    EXPECT_EQ(t->met, c.met) << c.through;
    EXPECT_EQ(t->figure, c.figure);
  }
}

TEST(JourneyTargets, AHarderGradeMustNotLetMoreThrough) {
  const struct {
    int easy, medium, hard;
    bool met;
  } cases[] = {{2, 1, 0, true}, {1, 1, 1, true}, {1, 2, 0, false}, {2, 1, 2, false}};
  for (const auto& c : cases) {
    std::vector<FlightResult> rs;
    addFlights(rs, 2, kEasyOdds, Skill::Novice, 4, c.easy);
    addFlights(rs, 2, kMediumOdds, Skill::Novice, 4, c.medium);
    addFlights(rs, 2, kHardOdds, Skill::Novice, 4, c.hard);
    const std::vector<Target> targets = journey::checkTargets(rs);
    int gradeLines = 0;
    for (const Target& t : targets)
      if (t.text.starts_with("harder by grade")) ++gradeLines;
    EXPECT_EQ(gradeLines, 1) << "only the start level and pilot flown on all three grades";
    const Target* t = find(targets, "harder by grade from 2 for novice");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->met, c.met) << c.easy << "/" << c.medium << "/" << c.hard << ": " << t->figure;
  }
}

TEST(JourneyTargets, PooledLinesCountOnlyTheirFlights) {
  std::vector<FlightResult> rs;
  // Novices all die in one place; the expert's deaths are spread out.
  addFlights(rs, 1, kMediumOdds, Skill::Novice, 10, 0, 40);
  for (int i = 0; i < 10; ++i) addFlights(rs, 1, kMediumOdds, Skill::Expert, 1, 0, 100 + 10 * i);
  std::vector<Target> targets = journey::checkTargets(rs);
  const Target* stretch = find(targets, "no 5-km stretch holds more than 15% of expert deaths");
  ASSERT_NE(stretch, nullptr);
  EXPECT_TRUE(stretch->met) << stretch->figure;
  EXPECT_EQ(stretch->figure, "100-104: 10%");

  const std::string calm = "nothing that homes or fires is alive when the end card starts";
  EXPECT_EQ(find(targets, calm), nullptr) << "no flight reached the end card";
  rs[0].restlessAtEnd = 0;
  rs[1].restlessAtEnd = 2;
  targets = journey::checkTargets(rs);
  const Target* t = find(targets, calm);
  ASSERT_NE(t, nullptr);
  EXPECT_FALSE(t->met);
  EXPECT_EQ(t->figure, "1 of 2 flights");
}

}  // namespace
