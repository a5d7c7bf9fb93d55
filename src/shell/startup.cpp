#include "shell/startup.h"

#include <optional>
#include <string>

#include "assets/catalogue.h"
#include "core/file_names.h"
#include "core/game_rules.h"
#include "core/game_state.h"
#include "core/ids.h"
#include "core/rules.h"
#include "core/texts.h"
#include "effects/intro.h"
#include "files/config.h"
#include "files/level_script.h"
#include "platform/platform.h"
#include "shell/resets.h"

namespace {

// The first service that is missing ends the start-up with its box. Later
// services are not touched at all, so the order is part of the behaviour.
bool checkServices() {
  std::optional<Text> missing;
  if (!platform::checkDisplay())
    missing = Text::NoDisplay;
  else if (!platform::checkQuads())
    missing = Text::NoQuads;
  else if (!platform::checkSound())
    missing = Text::NoSound;
  else if (!platform::checkKeyboard())
    missing = Text::NoDisplay;
  else if (!platform::checkMouse())
    missing = Text::NoDisplay;
  else if (!platform::checkNetwork())
    missing = Text::NoNetwork;
  if (!missing) return true;
  platform::showMessage(text(Text::ErrorTitle), text(*missing));
  return false;
}

void chooseFolders(GameState& g) {
  if (platform::playbackFolder().empty()) {
    g.programDir = platform::programFolderOf(platform::executablePath());
    // Beside the executable in a portable folder; an installed game reads the
    // shared data folder and keeps each player's files in their home.
    platform::setFileFolders(
        platform::chooseFileFolders(g.programDir, platform::userFolder(), file::kLevelScript),
        {file::kConfig});
  } else {
    // A playback runs on its own copy of the folder, never on the player's files.
    g.programDir = platform::playbackFolder() + "/";
    platform::setProgramDir(g.programDir);
  }
}

}  // namespace

bool startup(GameState& g) {
  g = GameState{};
  platform::carryStartFiles(file::kStartFiles);
  chooseFolders(g);
  platform::seedRandom(platform::systemMillis());

  if (!checkServices()) {
    platform::releaseServices();
    return false;
  }
  if (!platform::openScreen(picture::kWidth, picture::kHeight)) {
    platform::showMessage("Error", "Can't open screen !");
    platform::releaseServices();
    return false;
  }
  platform::setWindowIcon(file::kShipPicture);

  platform::removeWriterLeftovers();
  readConfig(g);
  platform::setQuadQuality(1);
  if (!loadCatalogue(g)) {
    platform::showMessage(text(Text::ErrorTitle), text(Text::NoPictures));
    platform::releaseServices();
    return false;
  }
  readLevelScript(g);
  setInitialState(g);
  playIntro(g);
  return true;
}

void setInitialState(GameState& g) {
  g.textScale = 1.0f;
  g.degToRad = 0.017453292f;
  g.screenW = picture::kWidth;
  g.screenH = picture::kHeight;
  g.timeStep = 1;
  g.maxWeapon = kTopWeaponLevel;
  g.playerName = "_";
  resetToMenu(g);

  g.objectList.clear();
  g.shotList.clear();
  g.starList.clear();
}

void shutdown(GameState& g) {
  writeConfig(g);
  platform::releaseServices();
}
