#include "shell/frame.h"

#include <utility>

#include "core/file_names.h"
#include "core/game_rules.h"
#include "core/game_state.h"
#include "core/ids.h"
#include "core/rules.h"
#include "effects/particles.h"
#include "files/high_scores.h"
#include "frontend/hud.h"
#include "frontend/menu.h"
#include "frontend/name_entry.h"
#include "frontend/title_cards.h"
#include "platform/platform.h"
#include "shell/resets.h"
#include "world/level.h"
#include "world/objects.h"
#include "world/ship.h"
#include "world/shots.h"
#include "world/stars.h"

namespace {

// The shared counters every later step reads: the blink phase of style-3
// texts, the rotation phase of quads and orbits, and the protection left
// after a hit. The short pause is the only wait besides the flip.
void advanceFrameCounters(GameState& g) {
  g.blinkCounter += g.timeStep;
  if (g.blinkCounter == 50) g.blinkCounter = 0;
  g.spinAngle = nextSpinAngle(g.spinAngle, g.timeStep);
  if (g.invulnerability >= 1) g.invulnerability -= g.timeStep;
  platform::pause(2);
}

// The back buffer still holds the picture the coming flip shows, so the file
// is exactly what the player sees. BMP bytes despite the name; every F2
// overwrites the last one.
void takeScreenshot() {
  if (!platform::keyReleased(key::kF2)) return;
  platform::grabScreen(sprite::kScreenshot, 0, 0, picture::kWidth, picture::kHeight);
  platform::saveSprite(sprite::kScreenshot, file::kScreenshot);
}

void showAndStartPicture() {
  platform::flip();
  platform::clearScreen();
  platform::beginBatch();
}

// A draw step, with the game stream out of its reach.
template <class Step, class... Args>
void draw(Step step, const GameState& g, Args&&... args) {
  DrawingOnly drawing;
  step(g, std::forward<Args>(args)...);
}

// The particle and popup passes move what they draw, so they are no draw
// steps, but they take nothing from the game stream either: what a spark
// draws from it was drawn when it was made.
template <class Pass, class... Args>
void moveAndDraw(Pass pass, GameState& g, Args&&... args) {
  DrawingOnly drawing;
  pass(g, std::forward<Args>(args)...);
}

// From the start of a game to its commit; name entry is still part of it.
bool gameOn(const GameState& g) { return g.mode != Mode::Menu; }
// No finished game waits for its name: the menu, or a game in play.
bool notOver(const GameState& g) { return g.mode == Mode::Menu || g.mode == Mode::Playing; }
bool inPlay(const GameState& g) { return g.mode == Mode::Playing; }
bool inMenu(const GameState& g) { return g.mode == Mode::Menu; }

// The high-score table, a title card or the menu page. Not a draw step of
// its own: the end card can end the journey and the menu picks its rows and
// sparkles here, each right before what it draws. The commit frame has
// already returned to the menu by now.
void runFrontEnd(GameState& g) {
  switch (g.mode) {
    case Mode::NameEntry:
      // Read afresh each frame: the game state has no place to keep the
      // lines from the frame name entry began.
      draw(drawNameEntry, g, highScoreLines(kShownRanks));
      break;
    case Mode::Playing:
      draw(drawTitleCards, g);
      endJourneyAfterLastCard(g);
      break;
    case Mode::Menu:
      updateMenu(g);
      draw(drawMenu, g);
      break;
    case Mode::Commit:
      break;
  }
}

// P and the pad's Back stop a game in play and start it again; the player's
// return to the window only stops it; a click starts it again, and so does
// Esc, for the save that follows. Both toggles are asked every frame of
// play, so neither keeps an old release. Not in the menu, and not in name
// entry, where P is a letter.
void followPauseKeys(GameState& g) {
  if (!inPlay(g)) return;
  const bool pauseKey = platform::keyReleased(key::kPause);
  const bool backButton = platform::keyReleased(key::kPadBack);
  const bool toggled = pauseKey || backButton;
  const bool button = platform::mouseButton(1) || platform::mouseButton(2);
  if (!paused(g)) {
    if (toggled || platform::keyHeld(key::kReturned)) pausePlay(g, button);
  } else if (toggled || platform::keyHeld(key::kEscape)) {
    resumePlay(g);
  } else {
    followPauseClick(g, button);
  }
}

// The world as it stands, with the notice over it.
void showStill(const GameState& g) {
  takeScreenshot();
  showAndStartPicture();
  draw(drawStars, g);
  draw(drawObjects, g);
  draw(drawShots, g);
  draw(drawPlayer, g);
  draw(drawHud, g);
  draw(drawStillSparks, g);
  draw(drawTitleCards, g);
  draw(drawPauseNotice, g);
}

}  // namespace

// One pass of the loop is one displayed frame. The order of the steps is the
// contract every part of the game relies on. Most of the logic runs before
// the flip that shows the previous picture; the next one is then drawn back
// to front, with a few steps of logic in their fixed places between the
// draws: the ship's contacts after the ship is drawn, the particle and popup
// passes that move what they draw, the commit of a finished game, and the
// menu's rows and sparkles for the page drawn last.
//
// The mode is decided here and nowhere else: a step that belongs to some
// modes is called only in those, a step that differs by mode is told how,
// and none asks again. Steps change the mode as the frame goes (Esc saves,
// the menu starts a game, Enter commits, a hit or the end card ends a game),
// so the mode is read afresh after each step that can change it, and every
// later step of the frame already sees the new one.
void runFrame(GameState& g) {
  // A closed window or SIGTERM ends the run the way the quit row does.
  if (platform::quitRequested()) {
    g.quitRequested = true;
    return;
  }
  // A paused game stands still from the input of the frame that stopped it
  // to the input of the frame that starts it again; that frame then goes on
  // from its input as any other.
  if (!paused(g)) {
    advanceFrameCounters(g);
    // The journey stands still behind the menu and during name entry, but a
    // finished game's script goes on until the commit.
    advanceKm(g, inPlay(g));
    spawnStep(g, gameOn(g));
    spawnStars(g, gameOn(g));
    rampSpeed(g, gameOn(g));
  } else {
    platform::pause(2);
  }
  // Every key and button test below reads this one snapshot.
  platform::pollInput();
  followPauseKeys(g);
  if (paused(g)) {
    showStill(g);
    return;
  }
  endMenuClick(g);
  if (inMenu(g)) hoverMenu(g);
  // Esc leaves a game with a save, also from its name entry: the name is not
  // entered, and continuing brings the ended game back as a running one,
  // armour and all. The menu below already acts this frame.
  if (platform::keyHeld(key::kEscape) && gameOn(g)) saveGame(g);
  if (inMenu(g)) {
    handleMenuKeys(g);
    if (g.quitRequested) return;
  }
  if (notOver(g)) checkLevelSkipKeys(g);
  if (g.mode == Mode::NameEntry) handleNameKeys(g);
  // Behind the menu the mouse moves only the pointer.
  if (notOver(g)) movePlayer(g, inPlay(g));
  updateStars(g);
  updateObjects(g);
  updateShots(g);
  takeScreenshot();
  showAndStartPicture();
  // Veiled from here to the dimmer: only the ship's contacts, in play, run
  // between, so the menu is in or out at both ends alike.
  if (inMenu(g)) draw(veilMenuBackground, g);
  draw(drawStars, g);
  draw(drawObjects, g);
  draw(drawShots, g);
  // A ship shot down stays in the picture through name entry.
  if (gameOn(g)) draw(drawPlayer, g);
  if (inPlay(g)) checkShipContacts(g);
  // Shown behind the menu's dimmer too, but gone once a game has ended.
  if (notOver(g)) draw(drawHud, g);
  if (inMenu(g)) draw(drawMenuDimmer, g);
  // Behind the menu the sparks hang where they are and burn down slowly.
  moveAndDraw(runParticlePass, g, inMenu(g) ? Sparks::Hanging : Sparks::Flying);
  moveAndDraw(runPopupPass, g);
  // The commit resets to the menu, so the front end below already shows it.
  if (g.mode == Mode::Commit) finishGame(g);
  // Texts come last, as 2D copies over everything the batches drew.
  runFrontEnd(g);
}

void runFrameLoop(GameState& g) {
  while (!g.quitRequested) runFrame(g);
  // A window closed in the middle of a game or over its name entry keeps
  // that game, as Esc would.
  if (gameOn(g)) saveGame(g);
}
