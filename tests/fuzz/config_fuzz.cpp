// The configuration reader and its rewrite: every value the rewrite did not
// change reads back the same, the two it changed read back as written, and
// a second rewrite leaves the file as the first one did.
#include <string>
#include <vector>

#include "core/file_names.h"
#include "core/game_state.h"
#include "files/config.h"
#include "fuzz_support.h"
#include "platform/files.h"
#include "platform/headless/headless.h"

namespace {

const char* const kConfig = file::kConfig;

// Up to the first nine lines as the game's reader sees them, and how many of
// them the file really has.
std::vector<std::string> linesOf(int& present) {
  platform::File f = platform::openRead(kConfig);
  std::vector<std::string> lines;
  present = 0;
  for (int i = 0; i < 9; ++i) {
    lines.push_back(platform::readLine(f));
    if (!platform::hasFailed(f)) present = i + 1;
  }
  platform::closeFile(f);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::programFolder();
  headless::reset();
  fuzz::Input in{fuzz::bytesOf(data, size)};
  // The two values the options menu changes: the three grades or anything.
  const std::uint8_t oddsChoice = in.byte();
  const int grades[] = {14, 20, 30};
  const int odds = oddsChoice % 4 < 3 ? grades[oddsChoice % 4] : oddsChoice;
  const int level = in.byte() % 100;
  fuzz::writeFile(kConfig, in.rest);

  GameState before;
  readConfig(before);
  int presentBefore = 0;
  const std::vector<std::string> linesBefore = linesOf(presentBefore);

  GameState changed = before;
  changed.actionOdds = odds;
  changed.startLevel = level;
  writeConfig(changed);
  const std::string first = fuzz::readFile(kConfig);

  // A file that lacks lines gets the new texts where reading ended, as the
  // in-place rewrite always did; the properties hold once line 7 is there.
  if (presentBefore < 7) return 0;

  GameState after;
  readConfig(after);
  int presentAfter = 0;
  const std::vector<std::string> linesAfter = linesOf(presentAfter);
  FUZZ_CHECK(presentAfter >= presentBefore);
  const bool grade = odds == 14 || odds == 20 || odds == 30;
  FUZZ_CHECK(after.actionOdds == (grade ? odds : before.actionOdds));
  FUZZ_CHECK(after.startLevel == level);
  FUZZ_CHECK(after.framesPerKm == before.framesPerKm);
  FUZZ_CHECK(after.particleDensity == before.particleDensity);
  FUZZ_CHECK(after.soundOn == before.soundOn);
  for (int line = 1; line <= 9; ++line) {
    if (line == 7 || (line == 2 && grade)) continue;
    FUZZ_CHECK(linesAfter[line - 1] == linesBefore[line - 1]);
  }

  writeConfig(changed);
  FUZZ_CHECK(fuzz::readFile(kConfig) == first);
  return 0;
}
