// The autosave restore: whatever the file holds, saving what was restored
// and restoring that again gives the same bytes, and the restored game then
// runs a few hundred frames without its lists running away.
#include <string>

#include "core/file_names.h"
#include "core/game_state.h"
#include "files/autosave.h"
#include "fuzz_support.h"
#include "platform/headless/headless.h"
#include "shell/frame.h"
#include "shell/startup.h"

namespace {

const char* const kSave = file::kAutosave;
constexpr int kFrames = 300;
// Far more than a real game ever holds, far less than would hurt.
constexpr std::size_t kMostRecords = 200000;
// Kilometres beyond this have no column in any script worth the name.
constexpr int kLongestScript = 100000;

// A game as "WEITERSPIELEN" finds it.
GameState continuedGame(int framesPerKm) {
  GameState g;
  g.framesPerKm = framesPerKm;
  g.actionOdds = 20;
  g.particleDensity = 30;
  g.soundOn = 1;
  g.startLevel = 1;
  setInitialState(g);
  startPlaying(g);
  loadGame(g);
  return g;
}

std::size_t records(const GameState& g) {
  return g.starList.count() + g.objectList.count() + g.shotList.count() + g.popupList.count() +
         g.particleList.count();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::programFolder();
  headless::reset();
  headless::setLogging(false);
  fuzz::Input in{fuzz::bytesOf(data, size)};
  const int framesPerKm = 1 + in.byte() % 100;
  fuzz::writeFile(kSave, in.rest);

  GameState g = continuedGame(framesPerKm);
  writeAutosave(g);
  const std::string saved = fuzz::readFile(kSave);
  GameState again = continuedGame(framesPerKm);
  writeAutosave(again);
  FUZZ_CHECK(fuzz::readFile(kSave) == saved);

  // The frames should show what the restored records do, so the level has
  // nothing new in any column they reach (an empty column would bring every
  // kind of object in every frame). A kilometre no script reaches runs
  // behind the menu instead, where the lanes are not read.
  if (g.km >= 1 && g.km < kLongestScript) {
    const std::size_t width = static_cast<std::size_t>(g.km) + kFrames + 2;
    g.levelLanes[1] = std::string(width, 'Z');
    for (int lane = 2; lane <= 22; ++lane) g.levelLanes[lane] = std::string(width, ' ');
  } else {
    returnToMenu(g);
  }
  for (int frame = 0; frame < kFrames; ++frame) {
    runFrame(g);
    FUZZ_CHECK(records(g) <= kMostRecords);
  }
  return 0;
}
