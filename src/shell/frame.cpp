#include "shell/frame.h"

#include "core/game_state.h"
#include "core/ids.h"
#include "effects/particles.h"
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
  g.spinAngle += 2 * g.timeStep;
  if (g.spinAngle == 360) g.spinAngle = 0;
  if (g.invulnerability >= 1) g.invulnerability -= g.timeStep;
  platform::pause(2);
}

// The back buffer still holds the picture the coming flip shows, so the file
// is exactly what the player sees. BMP bytes despite the name; every F2
// overwrites the last one.
void takeScreenshot() {
  if (!platform::keyReleased(key::kF2)) return;
  platform::grabScreen(sprite::kScreenshot, 0, 0, 1024, 768);
  platform::saveSprite(sprite::kScreenshot, "BILD.jpg");
}

void showAndStartPicture() {
  platform::flip();
  platform::clearScreen();
  platform::beginBatch();
}

}  // namespace

// One pass of the loop is one displayed frame. The order of the steps is the
// contract every part of the game relies on. Most of the logic runs before
// the flip that shows the previous picture; the next one is then drawn back
// to front, with a few steps of logic in their fixed places between the
// draws: the ship's contacts after the ship is drawn, the particle and popup
// passes that move what they draw, the commit of a finished game, and the
// menu's rows and sparkles for the page drawn last.
void runFrame(GameState& g) {
  // A closed window or SIGTERM ends the run the way the quit row does.
  if (platform::quitRequested()) {
    g.quitRequested = true;
    return;
  }
  advanceFrameCounters(g);
  advanceKm(g);
  spawnStep(g);
  spawnStars(g);
  rampSpeed(g);
  // Every key and button test below reads this one snapshot.
  platform::pollInput();
  hoverMenu(g);
  // Esc leaves a game with a save; the menu below already acts this frame.
  if (platform::keyHeld(key::kEscape) && g.inGame == 1) saveGame(g);
  if (g.gameOverPhase == 0) {
    handleMenuKeys(g);
    if (g.quitRequested) return;
    checkLevelSkipKeys(g);
  }
  if (g.gameOverPhase == 1) handleNameKeys(g);
  if (g.gameOverPhase == 0) movePlayer(g);
  updateStars(g);
  updateObjects(g);
  updateShots(g);
  takeScreenshot();
  showAndStartPicture();
  drawStars(g);
  drawObjects(g);
  drawShots(g);
  if (g.inGame == 1) drawPlayer(g);
  if (g.gameOverPhase == 0 && g.inGame == 1) checkShipContacts(g);
  drawHud(g);
  drawMenuDimmer(g);
  runParticlePass(g);
  runPopupPass(g);
  // The commit resets to the menu, so the front end below already shows it.
  if (g.gameOverPhase == 2) finishGame(g);
  // Texts come last, as 2D copies over everything the batches drew.
  if (g.gameOverPhase == 1) {
    drawNameEntry(g);
  } else if (g.inGame == 1) {
    drawTitleCards(g);
    endJourneyAfterLastCard(g);
  } else {
    updateMenu(g);
    drawMenu(g);
  }
}

void runFrameLoop(GameState& g) {
  while (!g.quitRequested) runFrame(g);
  // A window closed in the middle of a game keeps that game, as Esc would.
  if (g.inGame == 1) saveGame(g);
}
