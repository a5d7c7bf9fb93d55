// Headless verification of a long replay, start-up included, the way
// `keldorax --verify` runs it. The replay is recorded first: games started
// from the menu with Enter, flown in circles with the fire button held, the
// name entry confirmed with Enter, over and over.
//
//   build/release/bench/bench_verify
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "platform/headless/headless.h"
#include "platform/replay/play.h"
#include "shell/digest.h"
#include "shell/frame.h"
#include "shell/startup.h"
#include "support/program_dir.h"
#include "support/shipped_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFrames = 30000;  // about a whole journey

std::vector<headless::FrameInput> eveningOfPlay() {
  std::vector<headless::FrameInput> input;
  for (int i = 0; i < kFrames; ++i) {
    headless::FrameInput f;
    f.left = true;
    // Circles left of the menu rows, so the held button never clicks one.
    f.dx = i == 0 ? 150 : static_cast<int>(std::lround(std::cos(i * 0.03) * 3));
    f.dy = i == 0 ? 384 : static_cast<int>(std::lround(std::sin(i * 0.03) * 3));
    if (i % 250 == 0) f.keysHeld = {28};
    input.push_back(f);
  }
  return input;
}

// One run of the game in `folder` under a session; the frames it took.
std::uint32_t runSession(platform::Session kind, const std::string& file,
                         const std::string& folder) {
  headless::reset();
  headless::setLogging(false);
  headless::setPainting(false);
  headless::setExecutablePath(folder + "/keldorax");
  std::string reason;
  if (!platform::session::begin(kind, file, folder, reason)) {
    std::fprintf(stderr, "%s\n", reason.c_str());
    return 0;
  }
  auto g = std::make_unique<GameState>();
  platform::watchState([&g] { return digestOf(*g); });
  if (kind == platform::Session::Record) {
    headless::queueInput({headless::FrameInput{{1}}, headless::FrameInput{}});
    headless::queueInput(eveningOfPlay());
  }
  if (startup(*g)) {
    if (kind == platform::Session::Record) {
      for (int i = 0; i < kFrames && !g->quitRequested; ++i) runFrame(*g);
      headless::requestQuit();
    }
    runFrameLoop(*g);
    shutdown(*g);
  }
  const std::uint32_t frames = platform::session::framesTaken();
  return platform::session::end() == 0 ? frames : 0;
}

// The verifier's "verified: N frames" lines would run into the table.
template <class F>
std::uint32_t quietly(F run) {
  std::fflush(stdout);
  const int saved = ::dup(1);
  const int devNull = ::open("/dev/null", O_WRONLY);
  ::dup2(devNull, 1);
  const std::uint32_t frames = run();
  std::fflush(stdout);
  ::dup2(saved, 1);
  ::close(saved);
  ::close(devNull);
  return frames;
}

void BM_VerifyLongReplay(benchmark::State& state) {
  TempProgramDir folder;
  fillWithShippedGame(folder.path());
  const std::string file = folder.path() + "/long.kxr";
  if (runSession(platform::Session::Record, file, folder.path()) == 0) {
    state.SkipWithError("recording failed");
    return;
  }
  std::uint32_t frames = 0;
  for (auto _ : state)
    frames = quietly([&] { return runSession(platform::Session::Verify, file, folder.path()); });
  if (frames == 0) state.SkipWithError("verification failed");
  state.counters["frames"] = frames;
  state.counters["replay_kB"] = static_cast<double>(fs::file_size(file)) / 1024.0;
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(frames) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VerifyLongReplay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
