// The level script reader and a few hundred frames of the interpreter on
// what it read: every lane is the file's line, and whatever the lanes hold,
// the journey goes on one kilometre per framesPerKm frames while a game runs.
#include <string>
#include <vector>

#include "core/file_names.h"
#include "core/game_state.h"
#include "files/level_script.h"
#include "fuzz_support.h"
#include "lanes.h"
#include "platform/headless/headless.h"
#include "shell/frame.h"
#include "shell/startup.h"
#include "world/level.h"

namespace {

constexpr int kFrames = 300;

bool playing(const GameState& g) { return g.mode == Mode::Playing; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::programFolder();
  headless::reset();
  headless::setLogging(false);
  fuzz::Input in{fuzz::bytesOf(data, size)};
  const std::uint8_t choice = in.byte();
  const int level = 1 + choice % 5;
  const int framesPerKm = 1 + (choice / 5) % 8;
  // Columns past the end of a line are empty, and an empty column brings all
  // fourteen kinds of object in every frame; most runs pad the lanes with
  // blanks so the frames mostly show what the columns say.
  const bool padded = choice < 200;
  fuzz::writeFile(file::kLevelScript, in.rest);

  GameState g;
  g.framesPerKm = framesPerKm;
  g.actionOdds = 20;
  g.particleDensity = 10;
  g.soundOn = 1;
  g.startLevel = level;
  setInitialState(g);
  readLevelScript(g);
  const std::vector<std::string> lines = fuzz::splitLines(in.rest, 22, nullptr);
  for (int lane = 1; lane <= 22; ++lane) FUZZ_CHECK(g.levelLanes[lane] == lines[lane - 1]);

  // What "NEUES SPIEL" does.
  startAtLevel(g, level);
  startPlaying(g);
  g.objectList.clear();
  g.shotList.clear();
  g.starList.clear();
  g.particleList.clear();
  if (padded) {
    const std::size_t width = static_cast<std::size_t>(g.km) + kFrames + 2;
    for (int lane = 1; lane <= 22; ++lane)
      if (g.levelLanes[lane].size() < width) g.levelLanes[lane].resize(width, ' ');
  }

  for (int frame = 0; frame < kFrames; ++frame) {
    const bool wasPlaying = playing(g);
    const int km = g.km;
    const int kmFrame = g.kmFrame;
    runFrame(g);
    if (!wasPlaying || !playing(g)) continue;
    const bool advances = kmFrame + 1 == g.framesPerKm;
    FUZZ_CHECK(g.km == (advances ? km + 1 : km));
    FUZZ_CHECK(g.kmFrame == (advances ? 0 : kmFrame + 1));
  }
  return 0;
}
