// kx_journey: flies the journey with the autopilot over many seeds and sums
// it up, draws the level script as a map, and checks the level script.
//
//   kx_journey --seeds 30 --seed-base 1000 --csv docs/journey.csv
//   kx_journey --from-csv docs/journey.csv --map docs/journey_map.png
//   kx_journey --check data/TXT/LEVEL.txt
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/level_layout.h"
#include "journey/level_file.h"
#include "journey/map.h"
#include "journey/table.h"

namespace {

void usage() {
  std::cerr << "usage: kx_journey [--level FILE] [--check [FILE]] [--check-seeds N]\n"
               "                  [--seeds N] [--seed-base B] [--jobs J] [--csv FILE]\n"
               "                  [--start 1,2,..] [--difficulty 30,20,14] [--skill "
               "newcomer,novice,expert,parked]\n"
               "                  [--stop-after-level L] [--from-csv FILE] [--map FILE.png]\n"
               "                  [--targets]\n";
}

// Empty items are dropped, so "1,,2" gives 1 and 2, and an empty string gives an empty list.
std::vector<std::string> splitList(const std::string& s) {
  std::vector<std::string> out;
  std::stringstream ss(s);
  for (std::string item; std::getline(ss, item, ',');)
    if (!item.empty()) out.push_back(item);
  return out;
}

bool toInt(const std::string& s, long lo, long hi, long& out) {
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  // The whole text must be a number: "12x" stops at the x and fails. Empty text needs its own
  // test, since there the end pointer already stands on the terminator. On failure `out` keeps its
  // old value.
  if (s.empty() || *end != '\0' || v < lo || v > hi) return false;
  out = v;
  return true;
}

struct Options {
  std::string levelPath = std::string(KX_SOURCE_DIR) + "/data/TXT/LEVEL.txt";
  std::string csvPath, fromCsv, mapPath;
  // `run` is set by the options that ask for flights. --jobs, --check-seeds and --stop-after-level
  // only tune a run and leave it alone.
  bool check = false, targets = false, run = false, skillsGiven = false;
  journey::CalmEndPlan calm;
  journey::TablePlan plan;
};

// --start, --difficulty or --skill with its comma-separated list.
bool parseList(const std::string& option, const std::string& value, journey::TablePlan& plan) {
  std::vector<std::string> items = splitList(value);
  if (option == "--skill") {
    // The given list replaces the plan's defaults instead of adding to them. A bad item leaves it
    // half filled, which does no harm because false ends the program.
    plan.skills.clear();
    for (const std::string& s : items) {
      journey::Skill skill{};
      if (!journey::skillFromName(s, skill)) {
        std::cerr << option << ": bad value " << s << "\n";
        return false;
      }
      plan.skills.push_back(skill);
    }
    return true;
  }
  std::vector<int>& list = option == "--start" ? plan.startLevels : plan.difficulties;
  list.clear();
  for (const std::string& s : items) {
    long n = 0;
    // The range test comes first, so the number fits an int before findDifficulty sees it; a
    // difficulty must also be one that it knows.
    bool ok = option == "--start" ? toInt(s, 1, kLevelCount, n)
                                  : (toInt(s, 0, 1000, n) && findDifficulty(static_cast<int>(n)));
    if (!ok) {
      std::cerr << option << ": bad value " << s << "\n";
      return false;
    }
    list.push_back(static_cast<int>(n));
  }
  return true;
}

// False after a usage message.
bool parseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Moves `i` on past the value, so the loop does not take it for the next option. A missing
    // value ends the program here with status 2.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        usage();
        std::exit(2);
      }
      return argv[++i];
    };
    auto number = [&](long lo, long hi) {
      std::string v = value();
      long n = 0;
      if (!toInt(v, lo, hi, n)) {
        std::cerr << a << ": bad value " << v << "\n";
        std::exit(2);
      }
      return n;
    };
    if (a == "--level") {
      o.levelPath = value();
    } else if (a == "--check") {
      o.check = true;
      // The file is optional: a following word that starts with a dash is left for the loop to
      // read as an option.
      if (i + 1 < argc && argv[i + 1][0] != '-') o.levelPath = value();
    } else if (a == "--check-seeds") {
      o.calm.seeds = static_cast<int>(number(1, 100000));
    } else if (a == "--seeds") {
      o.plan.seeds = static_cast<int>(number(1, 100000));
      o.run = true;
    } else if (a == "--seed-base") {
      o.plan.seedBase = static_cast<std::uint32_t>(number(0, 4000000000L));
      o.run = true;
    } else if (a == "--jobs") {
      o.plan.jobs = static_cast<int>(number(1, 1024));
    } else if (a == "--csv") {
      o.csvPath = value();
      o.run = true;
    } else if (a == "--from-csv") {
      o.fromCsv = value();
    } else if (a == "--map") {
      o.mapPath = value();
    } else if (a == "--targets") {
      // Only noted here, because --skill may still follow; whether to add the targets' own flights
      // is settled after the loop.
      o.targets = true;
    } else if (a == "--stop-after-level") {
      // The last level is left out because nothing follows it to stop before; 0 flies to the end,
      // as in FlightPlan.
      o.plan.stopAfterLevel = static_cast<int>(number(0, kLevelCount - 1));
    } else if (a == "--start" || a == "--difficulty" || a == "--skill") {
      if (!parseList(a, value(), o.plan)) return false;
      o.run = true;
      o.skillsGiven = o.skillsGiven || a == "--skill";
    } else {
      usage();
      return false;
    }
  }
  // Pilots chosen by name fly alone; else the targets get the flights they judge.
  if (o.targets && !o.skillsGiven) journey::addTargetGroups(o.plan);
  return true;
}

// The flights from a CSV file, or flown now; false when the file is unreadable.
bool gatherResults(const Options& o, const journey::Lanes& lanes,
                   std::vector<journey::FlightResult>& results) {
  using namespace journey;
  // A CSV file wins over flying, even when options such as --seeds ask for flights as well.
  if (!o.fromCsv.empty()) {
    std::ifstream in(o.fromCsv);
    if (!in || !readCsv(in, results)) {
      std::cerr << "cannot read " << o.fromCsv << "\n";
      return false;
    }
  } else if (o.run || o.mapPath.empty()) {
    // Reached when flights were asked for or no map was. A map alone skips this and leaves the
    // results empty.
    auto start = std::chrono::steady_clock::now();
    std::vector<FlightPlan> flights = flightsOf(o.plan);
    results = flyAll(lanes, flights, o.plan.jobs);
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    long frames = 0;
    for (const FlightResult& r : results) frames += r.frames;
    // The lower bound on the time keeps the rate from dividing by zero when the clock shows no
    // time passed.
    std::cerr << results.size() << " flights, " << frames << " frames in " << secs << " s ("
              << static_cast<long>(frames / std::max(secs, 1e-9)) << " frames/s)\n";
  }
  return true;
}

// Returns 0 when all went well, 1 when the script has problems or a target is missed, and 2 when a
// file cannot be read or written.
int run(const Options& o) {
  using namespace journey;
  Lanes lanes;
  if (!readLanesFile(o.levelPath, lanes)) {
    std::cerr << "cannot read " << o.levelPath << "\n";
    return 2;
  }
  if (o.check) {
    std::vector<std::string> problems = checkLevel(lanes);
    if (problems.empty()) {
      // The calm-end check over seeds runs only on a script that passed the plain checks. --jobs
      // is stored in the table plan, so it is copied over for this check too.
      CalmEndPlan calm = o.calm;
      calm.jobs = o.plan.jobs;
      problems = checkCalmEnd(lanes, calm);
    }
    for (const std::string& p : problems) std::cout << o.levelPath << ": " << p << "\n";
    if (problems.empty()) std::cout << o.levelPath << ": level script ok\n";
    // A check with nothing else asked ends here with its verdict. Otherwise the work goes on, but
    // only for a script without problems.
    if (!o.run && o.fromCsv.empty() && o.mapPath.empty()) return problems.empty() ? 0 : 1;
    if (!problems.empty()) return 1;
  }

  std::vector<FlightResult> results;
  if (!gatherResults(o, lanes, results)) return 2;
  if (!o.csvPath.empty()) {
    std::ofstream out(o.csvPath);
    writeCsv(out, results);
    // Tested after the writing, which also catches a file that never opened: its stream is already
    // failed and takes no output.
    if (!out) {
      std::cerr << "cannot write " << o.csvPath << "\n";
      return 2;
    }
  }
  if (!results.empty()) printSummary(std::cout, results);
  bool allMet = true;
  if (o.targets && !results.empty()) {
    std::cout << "\ntargets:\n";
    for (const Target& t : checkTargets(results, endCardColumn(lanes))) {
      std::cout << (t.met ? "  PASS  " : "  FAIL  ") << t.text << ": " << t.figure << "\n";
      // A missed target does not stop the loop, so the rest are still printed; it only changes the
      // exit status.
      allMet = allMet && t.met;
    }
  }
  // The map is drawn even when there are no results. Failing to write it returns 2, whatever the
  // targets said.
  if (!o.mapPath.empty() && !writeMap(o.mapPath, lanes, results)) {
    std::cerr << "cannot write " << o.mapPath << "\n";
    return 2;
  }
  return allMet ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parseArgs(argc, argv, options)) return 2;
  return run(options);
}
