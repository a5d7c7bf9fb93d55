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
  std::cerr
      << "usage: kx_journey [--level FILE] [--check]\n"
         "                  [--seeds N] [--seed-base B] [--jobs J] [--csv FILE]\n"
         "                  [--start 1,2,..] [--difficulty 30,20,14] [--skill novice,expert]\n"
         "                  [--stop-after-level L] [--from-csv FILE] [--map FILE.png]\n"
         "                  [--targets]\n";
}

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
  if (s.empty() || *end != '\0' || v < lo || v > hi) return false;
  out = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace journey;
  std::string levelPath = std::string(KX_SOURCE_DIR) + "/data/TXT/LEVEL.txt";
  std::string csvPath, fromCsv, mapPath;
  bool check = false, targets = false, run = false;
  TableSpec plan;

  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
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
      levelPath = value();
    } else if (a == "--check") {
      check = true;
      if (i + 1 < argc && argv[i + 1][0] != '-') levelPath = value();
    } else if (a == "--seeds") {
      plan.seeds = static_cast<int>(number(1, 100000));
      run = true;
    } else if (a == "--seed-base") {
      plan.seedBase = static_cast<std::uint32_t>(number(0, 4000000000L));
      run = true;
    } else if (a == "--jobs") {
      plan.jobs = static_cast<int>(number(1, 1024));
    } else if (a == "--csv") {
      csvPath = value();
      run = true;
    } else if (a == "--from-csv") {
      fromCsv = value();
    } else if (a == "--map") {
      mapPath = value();
    } else if (a == "--targets") {
      targets = true;
    } else if (a == "--stop-after-level") {
      plan.stopAfterLevel = static_cast<int>(number(0, kLevelCount - 1));
    } else if (a == "--start" || a == "--difficulty" || a == "--skill") {
      std::vector<std::string> items = splitList(value());
      if (a == "--skill") {
        plan.skills.clear();
        for (const std::string& s : items)
          plan.skills.push_back(s == "novice" ? Skill::Novice : Skill::Expert);
      } else {
        std::vector<int>& list = a == "--start" ? plan.startLevels : plan.difficulties;
        list.clear();
        for (const std::string& s : items) {
          long n = 0;
          bool ok = a == "--start" ? toInt(s, 1, kLevelCount, n)
                                   : (toInt(s, 0, 1000, n) && findDifficulty(static_cast<int>(n)));
          if (!ok) {
            std::cerr << a << ": bad value " << s << "\n";
            return 2;
          }
          list.push_back(static_cast<int>(n));
        }
      }
      run = true;
    } else {
      usage();
      return 2;
    }
  }

  Lanes lanes;
  if (!readLanesFile(levelPath, lanes)) {
    std::cerr << "cannot read " << levelPath << "\n";
    return 2;
  }
  if (check) {
    std::vector<std::string> problems = checkLevel(lanes);
    for (const std::string& p : problems) std::cout << levelPath << ": " << p << "\n";
    if (problems.empty()) std::cout << levelPath << ": level script ok\n";
    if (!run && fromCsv.empty() && mapPath.empty()) return problems.empty() ? 0 : 1;
    if (!problems.empty()) return 1;
  }

  std::vector<FlightResult> results;
  if (!fromCsv.empty()) {
    std::ifstream in(fromCsv);
    if (!in || !readCsv(in, results)) {
      std::cerr << "cannot read " << fromCsv << "\n";
      return 2;
    }
  } else if (run || mapPath.empty()) {
    auto start = std::chrono::steady_clock::now();
    std::vector<FlightPlan> flights = flightsOf(plan);
    results = flyAll(lanes, flights, plan.jobs);
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    long frames = 0;
    for (const FlightResult& r : results) frames += r.frames;
    std::cerr << results.size() << " flights, " << frames << " frames in " << secs << " s ("
              << static_cast<long>(frames / std::max(secs, 1e-9)) << " frames/s)\n";
  }

  if (!csvPath.empty()) {
    std::ofstream out(csvPath);
    writeCsv(out, results);
    if (!out) {
      std::cerr << "cannot write " << csvPath << "\n";
      return 2;
    }
  }
  if (!results.empty()) printSummary(std::cout, results);
  if (targets && !results.empty()) {
    std::cout << "\ntargets:\n";
    for (const Target& t : checkTargets(results))
      std::cout << (t.met ? "  met     " : "  MISSED  ") << t.text << ": " << t.figure << "\n";
  }
  if (!mapPath.empty() && !writeMap(mapPath, lanes, results)) {
    std::cerr << "cannot write " << mapPath << "\n";
    return 2;
  }
  return 0;
}
