// The journey targets judged on small made-up tables: the edges of a band,
// the grade order, the lines that pool flights, compare two pilots or
// measure a level's length, and only appear when there is something to
// judge; and the target run flies every group its lines judge.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/level_layout.h"
#include "journey/table.h"

namespace {

using journey::FlightPlan;
using journey::FlightResult;
using journey::Skill;
using journey::Target;

// Where the made-up journeys show the end card.
constexpr int kEndCard = 505;

// Builds one flight that did not finish the journey. Length is stored in frames at 60 a second, so
// 180 seconds become 10800 frames; the seed keeps its default.
FlightResult flight(int level, int odds, Skill skill, int km, double seconds = 1) {
  FlightResult r;
  r.plan.startLevel = level;
  r.plan.actionOdds = odds;
  r.plan.skill = skill;
  r.kmReached = km;
  r.frames = static_cast<int>(seconds * 60);
  return r;
}

// n flights from `level`, the first `through` of them to the journey's end,
// the rest ending at `deathKm`.
void addFlights(std::vector<FlightResult>& out, int level, int odds, Skill skill, int n,
                int through, int deathKm = 100) {
  // Deaths lie one kilometre apart, and the index runs on through the finishers: with one of five
  // through and deathKm 100, the others end at 101 to 104. A call with n = 1 and none through ends
  // at deathKm exactly.
  for (int i = 0; i < n; ++i) {
    FlightResult r;
    r.plan.startLevel = level;
    r.plan.actionOdds = odds;
    r.plan.skill = skill;
    r.plan.seed = static_cast<std::uint32_t>(i + 1);
    r.finishedJourney = i < through;
    r.kmReached = r.finishedJourney ? 509 : deathKm + i;
    // Counts the start level too: a finisher from level 1 has all the levels, one from level 2 one
    // fewer.
    r.levelsFinished = r.finishedJourney ? kLevelCount + 1 - level : 0;
    out.push_back(r);
  }
}

// The text must match in full. The pointer goes into the caller's vector and is void once that
// vector is changed or gone; null means that the line was not written at all, which several tests
// expect.
const Target* find(const std::vector<Target>& targets, const std::string& text) {
  for (const Target& t : targets)
    if (t.text == text) return &t;
  return nullptr;
}

// With five flights each finisher counts 20%, so one and two finishers land exactly on the ends of
// the 20-40% band and must pass, while none and three lie just outside.
TEST(JourneyTargets, ABandHoldsBothItsEnds) {
  const struct {
    int through;
    bool met;
    const char* figure;
  } cases[] = {{0, false, "0%"}, {1, true, "20%"}, {2, true, "40%"}, {3, false, "60%"}};
  for (const auto& c : cases) {
    std::vector<FlightResult> rs;
    addFlights(rs, 1, kMediumOdds, Skill::Expert, 5, c.through);
    std::vector<Target> targets = journey::checkTargets(rs, kEndCard);
    const Target* t = find(targets, "expert MITTEL from 1 finishes the journey 20-40%");
    ASSERT_NE(t, nullptr) << c.through;
    EXPECT_EQ(t->met, c.met) << c.through;
    EXPECT_EQ(t->figure, c.figure);
  }
}

// Each grade has four flights. Equal counts pass, as 1/1/1 shows. The two failing rows break one
// step each: 1/2/0 from easy to medium, 2/1/2 from medium to hard, so comparing just the two outer
// grades would not do.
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
    const std::vector<Target> targets = journey::checkTargets(rs, kEndCard);
    // Counted by prefix, so a line for some other start level or pilot would show up here as well.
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
  // Deaths at 100, 110 and so on to 190, so a 5-km stretch holds at most one in ten, 10%. Were the
  // novices counted too, 40 to 44 would hold 5 of 20, 25%, and break the 15% limit.
  for (int i = 0; i < 10; ++i) addFlights(rs, 1, kMediumOdds, Skill::Expert, 1, 0, 100 + 10 * i);
  std::vector<Target> targets = journey::checkTargets(rs, kEndCard);
  const Target* stretch = find(targets, "no 5-km stretch holds more than 15% of expert deaths");
  ASSERT_NE(stretch, nullptr);
  EXPECT_TRUE(stretch->met) << stretch->figure;
  // All ten stretches tie at one death, and the first of them is named.
  EXPECT_EQ(stretch->figure, "100-104: 10%");

  const std::string calm = "nothing that homes or fires is alive when the end card starts";
  EXPECT_EQ(find(targets, calm), nullptr) << "no flight reached the end card";
  // Giving a value to restlessAtEnd is what makes a flight count for the calm line: two flights
  // now do, and the one with 2 left over fails it. Both are novices, so this line is not kept to
  // experts.
  rs[0].restlessAtEnd = 0;
  rs[1].restlessAtEnd = 2;
  // The new list replaces the one that stretch points into, so stretch must not be read after
  // this.
  targets = journey::checkTargets(rs, kEndCard);
  const Target* t = find(targets, calm);
  ASSERT_NE(t, nullptr);
  EXPECT_FALSE(t->met);
  EXPECT_EQ(t->figure, "1 of 2 flights");
}

// The median of three is the middle one by size, whatever its place in the row. Level 2: 30 of 75
// km is 40%, while 29 is 38.7%, shown as 39% and failed. From level 5, km 455 is 41 of 91 km, 45%;
// km 509 is cut back to the end card at 505, or it would read 104%.
TEST(JourneyTargets, ALaterStartIsJudgedByHowMuchOfItsLevelIsFlown) {
  const struct {
    int level;
    int kms[3];
    const char* figure;
    bool met;
  } cases[] = {
      // Level 2 runs from its first column to level 3's, 75 km.
      {2, {levelFirstColumn(2), levelFirstColumn(2) + 30, 400}, "40% of 75 km", true},
      {2, {levelFirstColumn(2) + 29, levelFirstColumn(2) + 29, 400}, "39% of 75 km", false},
      // The last level runs to the end card; a flight past it flew it all.
      {5, {levelFirstColumn(5), kEndCard - 50, 509}, "45% of 91 km", true},
      {5, {kEndCard + 4, kEndCard + 4, levelFirstColumn(5)}, "100% of 91 km", true},
  };
  for (const auto& c : cases) {
    std::vector<FlightResult> rs;
    for (int km : c.kms) rs.push_back(flight(c.level, kEasyOdds, Skill::Newcomer, km));
    // Without a flight from level 1 the last check below would pass for lack of data and prove
    // nothing.
    rs.push_back(flight(1, kEasyOdds, Skill::Newcomer, 100));
    const std::vector<Target> targets = journey::checkTargets(rs, kEndCard);
    const std::string line =
        "newcomer EINFACH from " + std::to_string(c.level) + ": median flight >= 40% of the level";
    const Target* t = find(targets, line);
    ASSERT_NE(t, nullptr) << line;
    EXPECT_EQ(t->figure, c.figure) << line;
    EXPECT_EQ(t->met, c.met) << line;
    EXPECT_EQ(find(targets, "newcomer EINFACH from 1: median flight >= 40% of the level"), nullptr)
        << "level 1 is judged by seconds, not by its length";
  }
}

TEST(JourneyTargets, TheParkedShipIsMeasuredAgainstTheNewcomer) {
  const struct {
    double parked, newcomer;  // seconds, 0: not flown
    const char* figure;
    bool met;
  } cases[] = {
      {180, 300, "180 s, 60% of 300 s", true},
      {183, 300, "183 s, 61% of 300 s", false},
      {300, 200, "300 s, 150% of 200 s", false},
      {180, 0, nullptr, false},
  };
  const std::string line = "parked EINFACH from 1: median flight <= 60% of the newcomer's";
  for (const auto& c : cases) {
    std::vector<FlightResult> rs;
    // Half, one and three times the length: the median is the given figure, while the mean would
    // be one and a half times as long, 270 s in place of 180 s.
    for (double spread : {0.5, 1.0, 3.0}) {
      rs.push_back(flight(1, kEasyOdds, Skill::Parked, 60, c.parked * spread));
      if (c.newcomer > 0)
        rs.push_back(flight(1, kEasyOdds, Skill::Newcomer, 60, c.newcomer * spread));
    }
    // Newcomers on another grade are no yardstick.
    rs.push_back(flight(1, kMediumOdds, Skill::Newcomer, 60, 1));
    const std::vector<Target> targets = journey::checkTargets(rs, kEndCard);
    const Target* t = find(targets, line);
    // A case without a figure expects no line at all, which is different from a line that is not
    // met.
    if (!c.figure) {
      EXPECT_EQ(t, nullptr) << "nothing to compare with";
      continue;
    }
    ASSERT_NE(t, nullptr) << c.figure;
    EXPECT_EQ(t->figure, c.figure);
    EXPECT_EQ(t->met, c.met) << c.figure;
  }
}

// Ten deaths 10 km apart put one in a stretch, 10%; 1 km apart they put five into 100 to 104, 50%.
// The twenty deaths at 150 from the other groups would, if counted, make 150 to 154 the fullest
// stretch in both cases.
TEST(JourneyTargets, TheNewcomersDeathStretchCountsItsFlightsFromLevel1) {
  const struct {
    int step;  // km between the deaths from level 1
    const char* figure;
    bool met;
  } cases[] = {{10, "100-104: 10%", true}, {1, "100-104: 50%", false}};
  const std::string line = "no 5-km stretch holds more than 15% of newcomer EINFACH deaths from 1";
  for (const auto& c : cases) {
    std::vector<FlightResult> rs;
    for (int i = 0; i < 10; ++i) {
      rs.push_back(flight(1, kEasyOdds, Skill::Newcomer, 100 + c.step * i));
      // All in one place, but from another start level or grade.
      rs.push_back(flight(2, kEasyOdds, Skill::Newcomer, 150));
      rs.push_back(flight(1, kMediumOdds, Skill::Newcomer, 150));
    }
    const std::vector<Target> targets = journey::checkTargets(rs, kEndCard);
    const Target* t = find(targets, line);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->figure, c.figure);
    EXPECT_EQ(t->met, c.met) << c.figure;
  }
}

bool flies(const std::vector<FlightPlan>& flights, int level, int odds, Skill skill) {
  return std::any_of(flights.begin(), flights.end(), [&](const FlightPlan& f) {
    return f.startLevel == level && f.actionOdds == odds && f.skill == skill;
  });
}

// Takes the planned flights, invents a result for each and asks whether the expected lines appear.
// Whether those targets are met does not matter here, so all flights share one length and one end.
TEST(JourneyTargetRun, FliesEveryGroupItsLinesJudge) {
  journey::TablePlan plan;
  plan.seeds = 2;
  EXPECT_FALSE(flies(journey::flightsOf(plan), 1, kEasyOdds, Skill::Parked))
      << "the parked ship is no pilot of the plain table";
  journey::addTargetGroups(plan);
  const std::vector<FlightPlan> flights = journey::flightsOf(plan);
  std::vector<FlightResult> rs;
  for (const FlightPlan& f : flights) {
    FlightResult r = flight(f.startLevel, f.actionOdds, f.skill, 300, 60);
    // flight() does not take a seed, so it is carried over from the plan by hand.
    r.plan.seed = f.seed;
    rs.push_back(r);
  }
  const std::vector<Target> targets = journey::checkTargets(rs, kEndCard);
  std::vector<std::string> lines = {
      "newcomer EINFACH from 1: median flight >= 240 s",
      "newcomer EINFACH from 1 reaches level 3 >= 35%",
      "newcomer MITTEL from 1 reaches level 3 >= 15%",
      "no 5-km stretch holds more than 15% of newcomer EINFACH deaths from 1",
      "parked EINFACH from 1: median flight <= 60% of the newcomer's",
  };
  // Later start levels are judged by the share of their level flown and by finishing it; the lines
  // for level 1 above use seconds and reaching level 3.
  for (int level = 2; level <= kLevelCount; ++level) {
    lines.push_back("newcomer EINFACH from " + std::to_string(level) +
                    ": median flight >= 40% of the level");
    lines.push_back("newcomer EINFACH from " + std::to_string(level) +
                    " finishes its first level >= 25%");
  }
  for (const std::string& line : lines) EXPECT_NE(find(targets, line), nullptr) << line;

  // The parked ship flies only the group it is compared in, once.
  int parked = 0;
  for (const FlightPlan& f : flights)
    if (f.skill == Skill::Parked) {
      ++parked;
      EXPECT_EQ(f.startLevel, 1);
      EXPECT_EQ(f.actionOdds, kEasyOdds);
    }
  // One group flown once for each seed gives exactly as many parked flights as there are seeds.
  EXPECT_EQ(parked, plan.seeds);
  // Adding the groups again must leave the plan as it is, or flights would be flown and counted
  // twice.
  journey::addTargetGroups(plan);
  EXPECT_EQ(journey::flightsOf(plan).size(), flights.size()) << "a group added twice";

  // The parked ship is compared from level 1, which this plan leaves out, so its group must not
  // slip in.
  journey::TablePlan later;
  later.startLevels = {2, 3};
  journey::addTargetGroups(later);
  EXPECT_FALSE(flies(journey::flightsOf(later), 1, kEasyOdds, Skill::Parked))
      << "a run of later start levels keeps to them";
}

}  // namespace
