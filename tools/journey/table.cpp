#include "journey/table.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <iomanip>
#include <istream>
#include <map>
#include <new>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>
#include <thread>
#include <tuple>
#include <type_traits>

#include "core/kinds.h"

namespace journey {

namespace {

// flyAll passes results between processes as plain memory. A member owning heap memory, such as a
// string, would reach the parent as a pointer into the worker's own heap.
static_assert(std::is_trivially_copyable_v<FlightResult>);

const char* difficultyName(int odds) {
  const Difficulty* d = findDifficulty(odds);
  return d ? d->name : "?";
}

// Picks the nearest actual value instead of interpolating: for 30 values and q = 0.25, 0.25 * 29 +
// 0.5 = 7.75 gives index 7. Sorts its own copy; empty input gives T{}.
template <class T>
T quantile(std::vector<T> v, double q) {
  if (v.empty()) return T{};
  std::sort(v.begin(), v.end());
  std::size_t i = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

// An even count averages the two middle values: 1, 2, 4, 9 gives 3.
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Start level, then the easiest difficulty (the most odds) first, then skill.
using Key = std::tuple<int, int, int>;
// Reads just these three fields, so a plan with nothing else filled in is enough to look a group
// up.
Key keyOf(const FlightPlan& s) { return {s.startLevel, -s.actionOdds, static_cast<int>(s.skill)}; }

// A group exists only once a result falls into it, so none is empty; within a group the input
// order stays.
std::map<Key, std::vector<FlightResult>> grouped(const std::vector<FlightResult>& results) {
  std::map<Key, std::vector<FlightResult>> groups;
  for (const FlightResult& r : results) groups[keyOf(r.plan)].push_back(r);
  return groups;
}

// Percentage from 0 to 100, and 0 for an empty list. `arg` is handed to the predicate, which may
// ignore it.
double share(const std::vector<FlightResult>& rs, bool (*pred)(const FlightResult&, int), int arg) {
  if (rs.empty()) return 0;
  int n = 0;
  for (const FlightResult& r : rs) n += pred(r, arg) ? 1 : 0;
  return 100.0 * n / static_cast<double>(rs.size());
}

// Levels count from where the flight started, not from level 1.
bool finishedAtLeast(const FlightResult& r, int levels) { return r.levelsFinished >= levels; }
bool finishedJourney(const FlightResult& r, int) { return r.finishedJourney; }

double medianKm(const std::vector<FlightResult>& rs) {
  std::vector<double> v;
  for (const FlightResult& r : rs) v.push_back(r.kmReached);
  return median(v);
}

// For display only: the checks compare the unrounded share, so 89.6 shows as 90% but does not meet
// a 90% target.
std::string percent(double p) {
  std::ostringstream out;
  out << std::fixed << std::setprecision(0) << p << "%";
  return out.str();
}

// The 5-km stretch (by the kilometre where flights ended) holding the most
// of these deaths: its first km and its share.
std::pair<int, double> worstStretch(const std::vector<int>& deathKms) {
  if (deathKms.empty()) return {0, 0};
  std::map<int, int> perKm;
  for (int km : deathKms) ++perKm[km];
  // Trying only windows that begin at a km with a death is enough, since a window starting earlier
  // can slide up to its first death and lose none. Deaths at 10, 12, 12 and 30 give km 10 with 3
  // of 4, 75%. On a tie the lowest km wins, as only a larger count replaces the best.
  int bestKm = 0, bestCount = -1;
  for (const auto& [km, count] : perKm) {
    (void)count;
    int inWindow = 0;
    for (int k = km; k < km + 5; ++k) {
      auto it = perKm.find(k);
      if (it != perKm.end()) inWindow += it->second;
    }
    if (inWindow > bestCount) {
      bestCount = inWindow;
      bestKm = km;
    }
  }
  return {bestKm, 100.0 * bestCount / static_cast<double>(deathKms.size())};
}

// The targets the retune aims at, one row each. A row's text names its
// flights through {who} (skill and grade), {level}, {skill} and {versus},
// and its bounds through {a} and {b}, so that every figure is written once.
enum class Statistic : std::uint8_t {
  LevelsFinished,    // share of flights finishing `levels` levels
  Journey,           // share of flights finishing the journey
  MedianSeconds,     // median flight time
  MedianSecondsOf,   // median flight time as a share of the `versus` pilot's
  LevelFlown,        // median share of the start level's length flown
  GradeOrder,        // grade steps at which the harder grade lets more flights through
  DeathStretch,      // share of the deaths in the worst 5-km stretch
  RestlessAtEnd,     // flights that met something homing or firing at the end card
  FirstWeaponBonus,  // median km of the first weapon bonus, 999 for none
};
enum class Bound : std::uint8_t { AtLeast, AtMost, Below, Between };
// Which flights a row judges: one start level, grade and skill; that from
// each start level from the row's on, or with every skill too (the grade
// order takes all three grades); or every flight, of the row's skill or of
// any.
enum class Over : std::uint8_t { Group, EachStart, EachStartAndSkill, PooledSkill, Pooled };

struct TargetRow {
  const char* text;
  Over over;
  Skill skill;
  int odds;
  int startLevel;
  Statistic statistic;
  int levels;  // of LevelsFinished
  Bound bound;
  double a, b;
  Skill versus = Skill::Newcomer;  // of MedianSecondsOf
};

constexpr Skill kEx = Skill::Expert, kNew = Skill::Newcomer, kNov = Skill::Novice,
                kPark = Skill::Parked;
constexpr int kEasy = kEasyOdds, kMid = kMediumOdds;
using enum Statistic;
using enum Bound;

constexpr const char* kFinishesLevel1 = "{who} from {level} finishes level 1 >= {a}%";
constexpr const char* kReachesLevel3 = "{who} from {level} reaches level 3 >= {a}%";
constexpr const char* kFinishesFirstLevel = "{who} from {level} finishes its first level >= {a}%";
constexpr const char* kMedianFlight = "{who} from {level}: median flight >= {a} s";

constexpr TargetRow kTargets[] = {
    {kFinishesLevel1, Over::Group, kEx, kMid, 1, LevelsFinished, 1, AtLeast, 90, 0},
    {kReachesLevel3, Over::Group, kEx, kMid, 1, LevelsFinished, 2, AtLeast, 60, 0},
    {"{who} from {level} finishes the journey {a}-{b}%", Over::Group, kEx, kMid, 1, Journey, 0,
     Between, 20, 40},
    // How long a flight from level 1 lasts and how often it gets through.
    {kMedianFlight, Over::Group, kNew, kEasy, 1, MedianSeconds, 0, AtLeast, 150, 0},
    {kFinishesLevel1, Over::Group, kNew, kEasy, 1, LevelsFinished, 1, AtLeast, 60, 0},
    {kMedianFlight, Over::Group, kNew, kMid, 1, MedianSeconds, 0, AtLeast, 90, 0},
    {kFinishesLevel1, Over::Group, kNew, kMid, 1, LevelsFinished, 1, AtLeast, 30, 0},
    {kMedianFlight, Over::Group, kNov, kEasy, 1, MedianSeconds, 0, AtLeast, 120, 0},
    {kFinishesLevel1, Over::Group, kNov, kEasy, 1, LevelsFinished, 1, AtLeast, 50, 0},
    {kFinishesFirstLevel, Over::EachStart, kEx, kMid, 1, LevelsFinished, 1, AtLeast, 70, 0},
    // A harder grade never lets more flights through to the end.
    {"harder by grade from {level} for {skill}", Over::EachStartAndSkill, kEx, kMid, 1, GradeOrder,
     0, AtMost, 0, 0},
    {"no 5-km stretch holds more than {a}% of expert deaths", Over::PooledSkill, kEx, kMid, 0,
     DeathStretch, 0, AtMost, 15, 0},
    // A newcomer gets past level 1 and has no wall to die at: from level 1
    // its deaths spread over the journey, and each later level starts as
    // gently as the first.
    {kMedianFlight, Over::Group, kNew, kEasy, 1, MedianSeconds, 0, AtLeast, 240, 0},
    {kReachesLevel3, Over::Group, kNew, kEasy, 1, LevelsFinished, 2, AtLeast, 35, 0},
    {kReachesLevel3, Over::Group, kNew, kMid, 1, LevelsFinished, 2, AtLeast, 15, 0},
    {"no 5-km stretch holds more than {a}% of {who} deaths from {level}", Over::Group, kNew, kEasy,
     1, DeathStretch, 0, AtMost, 15, 0},
    {"{who} from {level}: median flight >= {a}% of the level", Over::EachStart, kNew, kEasy, 2,
     LevelFlown, 0, AtLeast, 40, 0},
    {kFinishesFirstLevel, Over::EachStart, kNew, kEasy, 2, LevelsFinished, 1, AtLeast, 25, 0},
    // Flying well must count: a ship that sits still must not last nearly
    // as long as one that dodges and shoots.
    {"{who} from {level}: median flight <= {a}% of the {versus}'s", Over::Group, kPark, kEasy, 1,
     MedianSecondsOf, 0, AtMost, 60, 0, kNew},
    {"nothing that homes or fires is alive when the end card starts", Over::Pooled, kEx, kMid, 0,
     RestlessAtEnd, 0, AtMost, 0, 0},
    {"{who} from {level} picks up a weapon bonus in level 1 (median first km < {a})", Over::Group,
     kEx, kMid, 1, FirstWeaponBonus, 0, Below, 120, 0},
};

using Flights = std::vector<FlightResult>;

// The flights one line of a row judges, and who they are.
struct Subject {
  int level;
  Skill skill;
  int odds;
  // One; or one per grade (easiest first); or the row's and its `versus`.
  std::vector<const Flights*> sets;
  Flights pooled;  // or every flight of the row's kind
  const Flights& flights() const { return sets.empty() ? pooled : *sets.front(); }
};

// The groups each line of a row judges, for the rows that judge groups
// rather than pools: the row's own group first.
std::vector<std::vector<FlightGroup>> linesOf(const TargetRow& row) {
  std::vector<std::vector<FlightGroup>> lines;
  if (row.over == Over::Group) {
    std::vector<FlightGroup> line{{row.startLevel, row.odds, row.skill}};
    if (row.statistic == MedianSecondsOf) line.push_back({row.startLevel, row.odds, row.versus});
    lines.push_back(std::move(line));
  }
  for (int level = row.startLevel; level <= kLevelCount; ++level) {
    if (row.over == Over::EachStart) lines.push_back({{level, row.odds, row.skill}});
    if (row.over == Over::EachStartAndSkill)
      for (Skill skill : kAllSkills)
        lines.push_back(
            {{level, kEasyOdds, skill}, {level, kMediumOdds, skill}, {level, kHardOdds, skill}});
  }
  return lines;
}

// A line is judged only when all its groups were flown.
std::vector<Subject> subjectsOf(const TargetRow& row, const std::map<Key, Flights>& groups,
                                const Flights& results) {
  std::vector<Subject> out;
  for (const std::vector<FlightGroup>& line : linesOf(row)) {
    Subject s{line.front().startLevel, line.front().skill, row.odds, {}, {}};
    for (const FlightGroup& g : line) {
      auto it = groups.find({g.startLevel, -g.odds, static_cast<int>(g.skill)});
      if (it != groups.end()) s.sets.push_back(&it->second);
    }
    if (s.sets.size() == line.size()) out.push_back(std::move(s));
  }
  if (row.over == Over::PooledSkill || row.over == Over::Pooled) {
    Subject all{0, row.skill, row.odds, {}, {}};
    for (const FlightResult& r : results)
      if (row.over == Over::Pooled || r.plan.skill == row.skill) all.pooled.push_back(r);
    out.push_back(std::move(all));
  }
  return out;
}

// The row's text with its flights and bounds put in.
std::string fill(const TargetRow& row, const Subject& s) {
  const std::pair<const char*, std::string> fields[] = {
      {"{who}", std::string(skillName(s.skill)) + " " + difficultyName(s.odds)},
      {"{level}", std::to_string(s.level)},
      {"{skill}", skillName(s.skill)},
      {"{versus}", skillName(row.versus)},
      {"{a}", std::to_string(static_cast<int>(row.a))},
      {"{b}", std::to_string(static_cast<int>(row.b))}};
  std::string text = row.text;
  for (const auto& [name, value] : fields)
    for (std::size_t at; (at = text.find(name)) != std::string::npos;)
      text.replace(at, std::string_view(name).size(), value);
  return text;
}

bool meets(const TargetRow& row, double v) {
  switch (row.bound) {
    case AtLeast:
      return v >= row.a;
    case AtMost:
      return v <= row.a;
    case Below:
      return v < row.a;
    case Between:
      break;
  }
  return v >= row.a && v <= row.b;
}

struct Measure {
  double value;
  std::string figure;
};

Measure gradeOrder(const std::vector<const Flights*>& grades) {
  const Flights &easy = *grades[0], &mid = *grades[1], &hard = *grades[2];
  double je = share(easy, finishedJourney, 0), jm = share(mid, finishedJourney, 0),
         jh = share(hard, finishedJourney, 0);
  std::ostringstream fig;
  fig << "journey " << percent(je) << "/" << percent(jm) << "/" << percent(jh) << ", median km "
      << medianKm(easy) << "/" << medianKm(mid) << "/" << medianKm(hard);
  return {static_cast<double>((je < jm) + (jm < jh)), fig.str()};
}

std::optional<Measure> restlessAtEnd(const Flights& rs) {
  int arrived = 0, restlessEnds = 0;
  for (const FlightResult& r : rs)
    if (r.restlessAtEnd >= 0) {
      ++arrived;
      restlessEnds += r.restlessAtEnd > 0 ? 1 : 0;
    }
  if (arrived == 0) return std::nullopt;
  return Measure{static_cast<double>(restlessEnds),
                 std::to_string(restlessEnds) + " of " + std::to_string(arrived) + " flights"};
}

double medianSeconds(const Flights& rs) {
  std::vector<double> v;
  for (const FlightResult& r : rs) v.push_back(r.seconds());
  return median(v);
}

std::string seconds(double s) {
  std::ostringstream fig;
  fig << std::fixed << std::setprecision(0) << s << " s";
  return fig.str();
}

// From a level's first column to the next level's, or to the end card.
int levelLength(int level, int endCardColumn) {
  int end = level < kLevelCount ? levelFirstColumn(level + 1) : endCardColumn;
  return end - levelFirstColumn(level);
}

std::optional<Measure> levelFlown(const Flights& rs, int level, int endCardColumn) {
  int length = levelLength(level, endCardColumn);
  if (length <= 0) return std::nullopt;
  std::vector<double> v;
  for (const FlightResult& r : rs)
    v.push_back(100.0 * std::clamp(r.kmReached - levelFirstColumn(level), 0, length) / length);
  double p = median(v);
  return Measure{p, percent(p) + " of " + std::to_string(length) + " km"};
}

// The row's figure for these flights; none when there is nothing to judge.
std::optional<Measure> measure(const TargetRow& row, const Subject& subject, int endCardColumn) {
  const Flights& rs = subject.flights();
  std::vector<double> v;
  switch (row.statistic) {
    case LevelsFinished: {
      double p = share(rs, finishedAtLeast, row.levels);
      return Measure{p, percent(p)};
    }
    case Journey: {
      double p = share(rs, finishedJourney, 0);
      return Measure{p, percent(p)};
    }
    case MedianSeconds:
      return Measure{medianSeconds(rs), seconds(medianSeconds(rs))};
    case MedianSecondsOf: {
      double own = medianSeconds(rs), theirs = medianSeconds(*subject.sets[1]);
      if (theirs <= 0) return std::nullopt;
      double p = 100.0 * own / theirs;
      return Measure{p, seconds(own) + ", " + percent(p) + " of " + seconds(theirs)};
    }
    case LevelFlown:
      return levelFlown(rs, subject.level, endCardColumn);
    case GradeOrder:
      return gradeOrder(subject.sets);
    case DeathStretch: {
      std::vector<int> deaths;
      for (const FlightResult& r : rs)
        if (!r.finishedJourney) deaths.push_back(r.kmReached);
      auto [km, p] = worstStretch(deaths);
      return Measure{p, std::to_string(km) + "-" + std::to_string(km + 4) + ": " + percent(p)};
    }
    case RestlessAtEnd:
      return restlessAtEnd(rs);
    case FirstWeaponBonus:
      break;
  }
  for (const FlightResult& r : rs)
    v.push_back(r.firstWeaponBonusKm == 0 ? 999 : r.firstWeaponBonusKm);
  return Measure{median(v), "median first at km " + std::to_string(static_cast<int>(median(v)))};
}

}  // namespace

std::vector<FlightPlan> flightsOf(const TablePlan& plan) {
  std::vector<FlightGroup> groups;
  for (int level : plan.startLevels)
    for (int odds : plan.difficulties)
      for (Skill skill : plan.skills) groups.push_back({level, odds, skill});
  for (const FlightGroup& extra : plan.extraGroups)
    if (std::find(groups.begin(), groups.end(), extra) == groups.end()) groups.push_back(extra);
  std::vector<FlightPlan> out;
  for (const FlightGroup& group : groups)
    for (int i = 0; i < plan.seeds; ++i) {
      FlightPlan f;
      f.startLevel = group.startLevel;
      f.actionOdds = group.odds;
      f.skill = group.skill;
      f.seed = plan.seedBase + static_cast<std::uint32_t>(i);
      f.stopAfterLevel = plan.stopAfterLevel;
      out.push_back(f);
    }
  return out;
}

void addTargetGroups(TablePlan& plan) {
  auto has = [](const auto& list, auto item) {
    return std::find(list.begin(), list.end(), item) != list.end();
  };
  auto need = [&](const FlightGroup& g) {
    if (!has(plan.skills, g.skill) && has(plan.startLevels, g.startLevel) &&
        has(plan.difficulties, g.odds) && !has(plan.extraGroups, g))
      plan.extraGroups.push_back(g);
  };
  // The grade order compares whichever pilots flew, and asks for none.
  for (const TargetRow& row : kTargets)
    if (row.over != Over::EachStartAndSkill)
      for (const std::vector<FlightGroup>& line : linesOf(row))
        for (const FlightGroup& g : line) need(g);
}

std::vector<FlightResult> flyAll(const Lanes& lanes, const std::vector<FlightPlan>& flights,
                                 int jobs) {
  std::size_t n = flights.size();
  std::vector<FlightResult> results(n);
  if (n == 0) return results;
  // hardware_concurrency may return 0 when it cannot tell, hence the floor of one.
  if (jobs <= 0) jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  jobs = std::min<int>(jobs, static_cast<int>(n));

  // Long flights first, so no worker is left with one at the end: the
  // expert from level 1 flies longest.
  std::vector<std::size_t> order(n);
  // Sorts indices, not flights, so each result can still go to its flight's original place.
  for (std::size_t i = 0; i < n; ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    auto weight = [&](const FlightPlan& f) {
      // A start level weighs 4, more than expert (2) and easy odds (1) together, so flights from a
      // lower level go first whatever their other settings.
      return (kLevelCount + 1 - f.startLevel) * 4 + (f.skill == Skill::Expert ? 2 : 0) +
             (f.actionOdds == kEasyOdds);
    };
    return weight(flights[a]) > weight(flights[b]);
  });

  std::size_t bytes = sizeof(std::atomic<std::size_t>) + n * sizeof(FlightResult);
  // Must be mapped before the forks: writes to ordinary memory, such as `results`, would stay in
  // the worker's private copy.
  void* shared = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  // Without shared memory the flights run here one after another, with results in the same order.
  if (shared == MAP_FAILED) {
    for (std::size_t i = 0; i < n; ++i) results[i] = fly(lanes, flights[i]);
    return results;
  }
  auto* next = new (shared) std::atomic<std::size_t>(0);
  auto* slots = reinterpret_cast<FlightResult*>(static_cast<char*>(shared) +
                                                sizeof(std::atomic<std::size_t>));
  std::vector<pid_t> workers;
  for (int w = 0; w < jobs; ++w) {
    pid_t pid = fork();
    if (pid == 0) {
      // fetch_add hands each position to exactly one process, so no two write the same slot and no
      // lock is needed. A worker fetches its next flight when it is done with the last; the
      // counter running past n is what ends the loops.
      for (std::size_t i; (i = next->fetch_add(1)) < n;)
        slots[order[i]] = fly(lanes, flights[order[i]]);
      // _exit skips the exit handlers and the flushing of stdio buffers inherited from the parent,
      // which could otherwise be written out twice.
      _exit(0);
    }
    // A failed fork only means fewer workers: flights are not dealt out beforehand, so the others
    // take them from the counter.
    if (pid > 0) workers.push_back(pid);
  }
  // If no fork worked at all, the parent empties the same queue itself.
  if (workers.empty())
    for (std::size_t i; (i = next->fetch_add(1)) < n;)
      slots[order[i]] = fly(lanes, flights[order[i]]);
  // The slots are complete only when the workers have ended, and they must be copied out before
  // the unmapping.
  for (pid_t pid : workers) waitpid(pid, nullptr, 0);
  std::copy(slots, slots + n, results.begin());
  munmap(shared, bytes);
  return results;
}

std::vector<std::string> checkCalmEnd(const Lanes& lanes, const CalmEndPlan& plan) {
  TablePlan t;
  t.startLevels = {kLevelCount};
  // The novice shoots less than the expert and leaves more alive; the
  // newcomer seldom gets this far.
  t.skills = {Skill::Novice, Skill::Expert};
  t.seedBase = plan.seedBase;
  t.seeds = plan.seeds;
  std::vector<FlightPlan> flights = flightsOf(t);
  // Without debris the flights run faster. They are other games than with
  // debris, not the same ones unseen: every particle draws the game stream.
  // The end card must be calm with any debris setting a player can choose.
  for (FlightPlan& f : flights) f.particleDensity = 0;
  std::vector<std::string> problems;
  int arrived = 0;
  for (const FlightResult& r : flyAll(lanes, flights, plan.jobs)) {
    if (r.restlessAtEnd < 0) continue;
    ++arrived;
    if (r.restlessAtEnd > 0)
      problems.push_back(std::to_string(r.restlessAtEnd) + " homing or firing object(s) alive " +
                         "when the end card starts, " + kindRow(r.restlessKind).name +
                         " among them (" + skillName(r.plan.skill) + ", " +
                         difficultyName(r.plan.actionOdds) + ", seed " +
                         std::to_string(r.plan.seed) + ")");
  }
  if (arrived == 0) problems.push_back("no flight from the last level reached the end card");
  return problems;
}

// readCsv finds the columns by position, so a new one belongs at the end. The difficulty column
// holds the odds, not the name. The two-decimal format set for the seconds also applies to
// shooters_mean and stays set on the stream.
void writeCsv(std::ostream& out, const std::vector<FlightResult>& results) {
  out << "start_level,difficulty,skill,seed,km_reached,levels_finished,finished_journey,score,"
         "seconds,death_cause,frames,weapon_bonuses,first_weapon_bonus_km,shooters_peak,"
         "shooters_mean,restless_at_end\n";
  for (const FlightResult& r : results) {
    out << r.plan.startLevel << ',' << r.plan.actionOdds << ',' << skillName(r.plan.skill) << ','
        << r.plan.seed << ',' << r.kmReached << ',' << r.levelsFinished << ','
        << (r.finishedJourney ? 1 : 0) << ',' << r.score << ',' << std::fixed
        << std::setprecision(2) << r.seconds() << ',' << causeName(r.deathCause) << ',' << r.frames
        << ',' << r.weaponBonuses << ',' << r.firstWeaponBonusKm << ',' << r.shootersPeak << ','
        << r.shootersMean << ',' << r.restlessAtEnd << '\n';
  }
}

// Appends to `results`; on false, the rows read before the bad one are still in there. The header
// line is skipped unchecked, but an input without one fails.
bool readCsv(std::istream& in, std::vector<FlightResult>& results) {
  std::string line;
  if (!std::getline(in, line)) return false;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::vector<std::string> f;
    std::stringstream ss(line);
    for (std::string cell; std::getline(ss, cell, ',');) f.push_back(cell);
    // Ten columns are required. Shorter rows than writeCsv makes are accepted, and the fields they
    // lack keep their FlightResult defaults.
    if (f.size() < 10) return false;
    try {
      FlightResult r;
      r.plan.startLevel = std::stoi(f[0]);
      r.plan.actionOdds = std::stoi(f[1]);
      if (!skillFromName(f[2], r.plan.skill)) return false;
      r.plan.seed = static_cast<std::uint32_t>(std::stoul(f[3]));
      r.kmReached = std::stoi(f[4]);
      r.levelsFinished = std::stoi(f[5]);
      r.finishedJourney = f[6] == "1";
      r.score = std::stoi(f[7]);
      // Without a frames column the count comes from the seconds at 60 frames each: 12.34 s gives
      // 740.
      r.frames = f.size() > 10 ? std::stoi(f[10]) : static_cast<int>(std::stod(f[8]) * 60 + 0.5);
      r.deathCause = causeFromName(f[9]);
      if (f.size() > 12) {
        r.weaponBonuses = std::stoi(f[11]);
        r.firstWeaponBonusKm = std::stoi(f[12]);
      }
      if (f.size() > 14) {
        r.shootersPeak = std::stoi(f[13]);
        r.shootersMean = std::stof(f[14]);
      }
      if (f.size() > 15) r.restlessAtEnd = std::stoi(f[15]);
      results.push_back(r);
    } catch (const std::exception&) {
      // stoi and its kin throw on text that is no number or out of range.
      return false;
    }
  }
  return true;
}

void printSummary(std::ostream& out, const std::vector<FlightResult>& results) {
  out << "start diff    skill    n   km q1/med/q3     L1   L2   L3   L4   L5  journey  score  "
         "secs  wpn+ shoot main causes of death                  most die at km\n";
  for (const auto& [key, rs] : grouped(results)) {
    const FlightPlan& s = rs.front().plan;
    std::vector<int> kms;
    std::vector<double> scores, secs, bonuses, shooters;
    std::map<Cause, int> causes;
    std::vector<int> deathKms;
    for (const FlightResult& r : rs) {
      kms.push_back(r.kmReached);
      scores.push_back(r.score);
      secs.push_back(r.seconds());
      bonuses.push_back(r.weaponBonuses);
      shooters.push_back(r.shootersPeak);
      // Causes and stretch cover only flights that did not finish, so the last percentage is a
      // share of the deaths, not of all flights.
      if (!r.finishedJourney) {
        ++causes[r.deathCause];
        deathKms.push_back(r.kmReached);
      }
    }
    // Each row is built in its own stream, so the alignment and precision set here do not leak
    // into `out` or the next row.
    std::ostringstream line;
    line << std::left << std::setw(6) << s.startLevel << std::setw(8)
         << difficultyName(s.actionOdds) << std::setw(9) << skillName(s.skill) << std::right
         << std::setw(2) << rs.size() << "  " << std::setw(4) << quantile(kms, 0.25) << '/'
         << std::setw(4) << static_cast<int>(medianKm(rs)) << '/' << std::setw(4)
         << quantile(kms, 0.75) << "  ";
    // The share wanted is relative to the start: from level 3, the L4 column needs 2 levels
    // finished.
    for (int level = 1; level <= kLevelCount; ++level) {
      if (level < s.startLevel)
        line << "    -";
      else
        line << std::setw(5) << percent(share(rs, finishedAtLeast, level - s.startLevel + 1));
    }
    line << std::setw(9) << percent(share(rs, finishedJourney, 0)) << std::setw(7)
         << static_cast<int>(median(scores)) << std::setw(6) << static_cast<int>(median(secs))
         << std::setw(6) << std::setprecision(1) << std::fixed << median(bonuses) << std::setw(6)
         << static_cast<int>(median(shooters)) << "  ";
    // The count stands first in the pair so that the reversed sort puts the most frequent cause in
    // front; the loop below prints at most three.
    std::vector<std::pair<int, Cause>> ranked;
    for (const auto& [c, count] : causes) ranked.push_back({count, c});
    std::sort(ranked.rbegin(), ranked.rend());
    std::ostringstream causeText;
    for (std::size_t i = 0; i < ranked.size() && i < 3; ++i)
      causeText << (i ? " " : "") << causeName(ranked[i].second) << ' ' << ranked[i].first;
    line << std::left << std::setw(40) << causeText.str() << std::right;
    auto [km, p] = worstStretch(deathKms);
    if (!deathKms.empty()) line << ' ' << km << '-' << km + 4 << " (" << percent(p) << ")";
    out << line.str() << '\n';
  }
}

std::vector<Target> checkTargets(const std::vector<FlightResult>& results, int endCardColumn) {
  const std::map<Key, Flights> groups = grouped(results);
  std::vector<Target> out;
  for (const TargetRow& row : kTargets)
    for (const Subject& subject : subjectsOf(row, groups, results))
      if (std::optional<Measure> m = measure(row, subject, endCardColumn))
        out.push_back({fill(row, subject), meets(row, m->value), m->figure});
  return out;
}

}  // namespace journey
