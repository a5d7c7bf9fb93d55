// Timing a replay on the real renderer. The game's frames are timed from one
// poll to the next; the floor is what the same window costs with nothing in
// it (a clear and a present), so the two figures can be read side by side.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/replay/play.h"
#include "platform/sdl/backend.h"

namespace platform::sdl {

namespace {

constexpr int kFloorFrames = 300;

struct Timing {
  std::vector<std::uint64_t> stamps;  // performance counter at every poll
  std::uint64_t skipped = 0;          // spent on the floor, kept out of the stamps
  std::vector<double> floorSeconds;   // one per empty frame
  bool floorDone = false;
};

Timing& timing() {
  static Timing t;
  return t;
}

double frequency() { return static_cast<double>(SDL_GetPerformanceFrequency()); }

struct Rates {
  double median = 0, p5 = 0, min = 0;
};

// Frames per second from frame times: the median frame, the frame slower
// than 95 % of the others, and the slowest one.
Rates ratesOf(std::vector<double> seconds) {
  Rates r;
  if (seconds.empty()) return r;
  std::sort(seconds.begin(), seconds.end());
  auto rate = [](double s) { return s > 0 ? 1.0 / s : 0.0; };
  const std::size_t n = seconds.size();
  r.median = rate(seconds[n / 2]);
  r.p5 = rate(seconds[std::min(n - 1, n * 95 / 100)]);
  r.min = rate(seconds.back());
  return r;
}

}  // namespace

void timeFrame() { timing().stamps.push_back(SDL_GetPerformanceCounter() - timing().skipped); }

void measureFloor() {
  Timing& t = timing();
  if (t.floorDone || !backend().renderer) return;
  t.floorDone = true;
  // The machine's floor: the window cleared and shown, no canvas between.
  backend().windowOnly = true;
  const std::uint64_t start = SDL_GetPerformanceCounter();
  std::uint64_t last = start;
  for (int i = 0; i < kFloorFrames; ++i) {
    platform::clearScreen();
    platform::flip();
    const std::uint64_t now = SDL_GetPerformanceCounter();
    t.floorSeconds.push_back(static_cast<double>(now - last) / frequency());
    last = now;
  }
  backend().windowOnly = false;
  // The game's frame around the floor should not count the floor's time.
  t.skipped += last - start;
}

void reportTimedemo() {
  Timing& t = timing();
  std::vector<double> seconds;
  for (std::size_t i = 1; i < t.stamps.size(); ++i)
    seconds.push_back(static_cast<double>(t.stamps[i] - t.stamps[i - 1]) / frequency());
  double total = 0;
  for (double s : seconds) total += s;
  const Rates game = ratesOf(seconds);
  const Rates floor = ratesOf(t.floorSeconds);
  std::printf("timedemo: %zu frames in %.3f s\n", t.stamps.size(), total);
  std::printf("timedemo: game  median %.1f fps, p5 %.1f fps, min %.1f fps\n", game.median, game.p5,
              game.min);
  std::printf("timedemo: floor median %.1f fps, p5 %.1f fps, min %.1f fps (%zu empty frames)\n",
              floor.median, floor.p5, floor.min, t.floorSeconds.size());
  // How close the game comes to what this window can show at all: 1 would
  // be a game frame as cheap as an empty one, on any machine.
  std::printf("timedemo: median / floor %.2f\n",
              floor.median > 0 ? game.median / floor.median : 0.0);
  std::printf("timedemo: median %.1f fps, p5 %.1f fps, floor %.1f fps\n", game.median, game.p5,
              floor.median);
  std::fflush(stdout);
  t = Timing{};
}

}  // namespace platform::sdl
