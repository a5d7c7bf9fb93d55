// Whole frames of the game on the headless backend, for benchmarks and
// scenario tests: a program folder with the files a scene needs, start-up as
// main runs it (the intro cut short with Esc), a fixed seed, scripted input,
// then runFrame over and over with the list lengths and the time of every
// frame recorded.
//
//   frame_runner::Scene scene = frame_runner::shippedScene();
//   scene.startGame = true;
//   frame_runner::Runner runner(scene);
//   frame_runner::Stats stats = runner.run(3000);
//   // runner.g is the game state after those frames
//
// The headless draw log is cleared before every frame, so it holds exactly
// the last frame afterwards and long runs stay small.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/file_names.h"
#include "core/game_state.h"
#include "core/ids.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "shell/frame.h"
#include "shell/startup.h"
#include "support/program_dir.h"
#ifdef KX_SOURCE_DIR
#include "support/shipped_files.h"
#endif
#include "world/new_game.h"

namespace frame_runner {

struct Scene {
  // Contents of "TXT\konfig.txt" and "TXT\LEVEL.txt"; nullopt leaves the
  // file out, "" writes an empty file.
  std::optional<std::string> config;
  std::optional<std::string> levelScript;
  // A program folder whose BMP/ and WAV/ are copied in, so pictures and
  // sounds load; empty runs without them (quads are then not drawn, which
  // is faster but logs nothing).
  std::string assetsFrom;
  std::uint32_t seed = 1;  // given to the generator after start-up
  // Start a game the way "NEUES SPIEL" does, at this level, before the
  // first frame; otherwise the scene is the menu over the attract mode.
  bool startGame = false;
  int startLevel = 1;
  // Input for the frames, one entry per frame from the first; when it runs
  // out the last entry's keys and buttons stay held.
  std::vector<headless::FrameInput> input;
};

// The longest each list grew to, or its length at the end.
struct ListLengths {
  std::size_t stars = 0, objects = 0, shots = 0, popups = 0, particles = 0;
};

struct Stats {
  int frames = 0;
  double medianMicros = 0;  // time of one runFrame call
  double p99Micros = 0;
  ListLengths peak;
  ListLengths last;
};

// Pieces that need no game code (they live in frame_runner.cpp).
std::string readNativeFile(const std::string& path);
void copyAssets(const std::string& fromFolder, const std::string& toFolder);
ListLengths lengthsOf(const GameState& g);
void keepPeak(ListLengths& peak, const ListLengths& now);
// Median and 99th percentile of the frame times, in place.
void summarise(Stats& stats, std::vector<double>& micros);

// "frames 10000  median 41.2 us  p99 88.0 us  peak stars 212 objects 37 ..."
std::string describe(const Stats& stats);

// The runner calls into the game and the headless backend. The support
// library is linked after them, so the runner is inline and compiled into
// the program that uses it.
class Runner {
 public:
  explicit Runner(const Scene& scene) {
    headless::reset();
    if (scene.config) dir_.write(file::kConfig, *scene.config);
    if (scene.levelScript) dir_.write(file::kLevelScript, *scene.levelScript);
    if (!scene.assetsFrom.empty()) copyAssets(scene.assetsFrom, dir_.path());
    if (scene.assetsFrom.empty()) dir_.writePicture();
    headless::setExecutablePath(dir_.path() + "/keldorax");
    // Esc let go ends the intro; whatever it did not read is dropped.
    headless::queueInput({headless::FrameInput{{key::kEscape}}, headless::FrameInput{}});
    started_ = startup(g);
    while (headless::pendingInput() > 0) platform::pollInput();
    platform::seedRandom(scene.seed);
    if (scene.startGame) startNewGame(g, scene.startLevel);
    headless::queueInput(scene.input);
  }
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  bool started() const { return started_; }  // start-up got through
  const std::string& folder() const { return dir_.path(); }

  // Runs n frames, fewer if the game asked to quit.
  Stats run(int frames) {
    using Clock = std::chrono::steady_clock;
    Stats stats;
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(std::max(frames, 0)));
    for (int i = 0; i < frames && !g.quitRequested; ++i) {
      headless::clearLog();
      Clock::time_point start = Clock::now();
      runFrame(g);
      Clock::time_point end = Clock::now();
      micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
      keepPeak(stats.peak, lengthsOf(g));
    }
    stats.last = lengthsOf(g);
    summarise(stats, micros);
    return stats;
  }

  GameState g;

 private:
  TempProgramDir dir_;
  bool started_ = false;
};

inline Stats runScene(const Scene& scene, int frames) {
  Runner runner(scene);
  return runner.run(frames);
}

#ifdef KX_SOURCE_DIR
// The shipped configuration and level script of this source tree.
inline Scene shippedScene() {
  Scene scene;
  scene.config = readShipped(file::kConfig);
  scene.levelScript = readShipped(file::kLevelScript);
  return scene;
}
#endif

}  // namespace frame_runner
