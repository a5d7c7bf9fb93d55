#include "files/level_script.h"

#include "core/file_names.h"
#include "core/game_state.h"
#include "core/level_layout.h"
#include "platform/platform.h"

// Line n is lane n. A missing file reads as 22 empty lines, which the level
// interpreter knows how to take; lines after the 22nd are never looked at.
void readLevelScript(GameState& g) {
  platform::File script = platform::openRead(file::kLevelScript);
  for (int lane = 1; lane <= lane::kCount; ++lane) g.levelLanes[lane] = platform::readLine(script);
  platform::closeFile(script);
}
