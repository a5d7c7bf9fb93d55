// Whole frames on the headless backend: the attract mode behind the menu, a
// game on the shipped level script, and the worst a hand-edited script can
// ask for (an empty "TXT\LEVEL.txt": every object lane adds its object in
// every frame, in warp flight). Each scene runs once; its frame times and
// list lengths are printed one line per scene after the benchmark table.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/frame_runner.h"

namespace {

std::vector<std::string> g_lines;

// Pictures make the quads real, so every draw reaches the log as in a game;
// they come from the built program folder when the assets were generated.
std::string assetFolder() {
  std::error_code ec;
  return std::filesystem::exists(std::string(KX_GAME_DIR) + "/BMP/Stern1.bmp", ec) ? KX_GAME_DIR
                                                                                   : "";
}

// The pointer goes to the middle of the left half, then circles there with
// the fire button held, so shots fly, hit and leave sparks and numbers.
std::vector<headless::FrameInput> circlingWithFire(int frames) {
  std::vector<headless::FrameInput> input;
  headless::FrameInput first;
  first.dx = 300;
  first.dy = 384;
  first.left = true;
  input.push_back(first);
  for (int i = 1; i < frames; ++i) {
    headless::FrameInput f;
    f.left = true;
    f.dx = static_cast<int>(std::lround(std::cos(i * 0.03) * 5));
    f.dy = static_cast<int>(std::lround(std::sin(i * 0.03) * 5));
    input.push_back(f);
  }
  return input;
}

void runScene(benchmark::State& state, const std::string& name, frame_runner::Scene scene,
              int frames) {
  scene.assetsFrom = assetFolder();
  frame_runner::Runner runner(scene);
  if (!runner.started()) {
    state.SkipWithError("start-up failed");
    return;
  }
  frame_runner::Stats stats;
  for (auto _ : state) stats = runner.run(frames);
  state.counters["median_us"] = stats.medianMicros;
  state.counters["p99_us"] = stats.p99Micros;
  state.counters["peak_objects"] = static_cast<double>(stats.peak.objects);
  state.counters["peak_shots"] = static_cast<double>(stats.peak.shots);
  state.counters["peak_particles"] = static_cast<double>(stats.peak.particles);
  g_lines.push_back(name + ": " + frame_runner::describe(stats) +
                    (scene.assetsFrom.empty() ? "  (no assets)" : ""));
}

void attractMode(benchmark::State& state) {
  runScene(state, "attract mode", frame_runner::shippedScene(), 10000);
}

void gameAtLevel(benchmark::State& state) {
  frame_runner::Scene scene = frame_runner::shippedScene();
  scene.startGame = true;
  scene.startLevel = static_cast<int>(state.range(0));
  scene.input = circlingWithFire(4000);
  runScene(state, "game from level " + std::to_string(scene.startLevel), scene, 4000);
}

void emptyLevelScript(benchmark::State& state) {
  frame_runner::Scene scene = frame_runner::shippedScene();
  scene.levelScript = "";
  scene.startGame = true;
  scene.input = circlingWithFire(1500);
  runScene(state, "empty level script", scene, 1500);
}

// The guns at their heaviest: five shots a volley every 12 frames at the top
// weapon level, circling through the shipped level script, so the most
// player shots the ship can fire are in the air, each testing every object.
void widestVolleyAtTheHighestRate(benchmark::State& state) {
  frame_runner::Scene scene = frame_runner::shippedScene();
  scene.startGame = true;
  scene.input = circlingWithFire(4000);
  scene.assetsFrom = assetFolder();
  frame_runner::Runner runner(scene);
  if (!runner.started()) {
    state.SkipWithError("start-up failed");
    return;
  }
  runner.g.weapon = 150;
  runner.g.spread = 5;
  runner.g.fireRate = 4;
  runner.g.fireCounter = 0;
  frame_runner::Stats stats;
  for (auto _ : state) stats = runner.run(4000);
  state.counters["median_us"] = stats.medianMicros;
  state.counters["p99_us"] = stats.p99Micros;
  state.counters["peak_objects"] = static_cast<double>(stats.peak.objects);
  state.counters["peak_shots"] = static_cast<double>(stats.peak.shots);
  state.counters["peak_particles"] = static_cast<double>(stats.peak.particles);
  g_lines.push_back("widest volley at the highest rate: " + frame_runner::describe(stats) +
                    (scene.assetsFrom.empty() ? "  (no assets)" : ""));
}

}  // namespace

BENCHMARK(attractMode)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(gameAtLevel)->Arg(1)->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(emptyLevelScript)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(widestVolleyAtTheHighestRate)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const std::string& line : g_lines) std::printf("%s\n", line.c_str());
  return 0;
}
