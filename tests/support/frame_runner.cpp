/*
 * Turns the raw results of a run of frames into figures, and brings in the files a run starts
 * from. Each frame's list lengths go from lengthsOf into keepPeak, which raises the maxima;
 * summarise then reduces the frame times to a count and two percentiles, and describe prints these
 * with the peaks. summarise leaves the peaks alone, so the two can be filled in either order.
 */
#include "support/frame_runner.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace frame_runner {

std::string readNativeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "";
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void copyAssets(const std::string& fromFolder, const std::string& toFolder) {
  for (const char* sub : {"BMP", "WAV"}) {
    std::error_code ec;
    fs::path from = fs::path(fromFolder) / sub;
    if (!fs::is_directory(from, ec)) continue;
    // With the error code passed, a file that cannot be copied does not throw.
    fs::copy(from, fs::path(toFolder) / sub,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  }
}

ListLengths lengthsOf(const GameState& g) {
  return {g.starList.count(), g.objectList.count(), g.shotList.count(), g.popupList.count(),
          g.particleList.count()};
}

void keepPeak(ListLengths& peak, const ListLengths& now) {
  peak.stars = std::max(peak.stars, now.stars);
  peak.objects = std::max(peak.objects, now.objects);
  peak.shots = std::max(peak.shots, now.shots);
  peak.popups = std::max(peak.popups, now.popups);
  peak.particles = std::max(peak.particles, now.particles);
}

namespace {
// Nearest rank of sorted values.
double percentile(const std::vector<double>& sorted, double p) {
  // An empty vector would make size() - 1 wrap around.
  if (sorted.empty()) return 0;
  // Adding 0.5 rounds to the nearest index: ten times give 4.5 + 0.5, index 5, for the median and
  // 8.91 + 0.5, index 9, for p = 0.99.
  auto rank = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(rank, sorted.size() - 1)];
}
}  // namespace

void summarise(Stats& stats, std::vector<double>& micros) {
  std::sort(micros.begin(), micros.end());
  stats.frames = static_cast<int>(micros.size());
  stats.medianMicros = percentile(micros, 0.5);
  stats.p99Micros = percentile(micros, 0.99);
}

std::string describe(const Stats& s) {
  char line[256];
  std::snprintf(line, sizeof line,
                "frames %d  median %.1f us  p99 %.1f us  peak stars %zu objects %zu shots %zu "
                "popups %zu particles %zu",
                s.frames, s.medianMicros, s.p99Micros, s.peak.stars, s.peak.objects, s.peak.shots,
                s.peak.popups, s.peak.particles);
  return line;
}

}  // namespace frame_runner
