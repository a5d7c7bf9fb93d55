#include "shell/frame.h"

#include "platform/platform.h"
#include "shell/game_state.h"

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
  if (!platform::keyReleased(60)) return;
  platform::grabScreen(6543, 0, 0, 1024, 768);
  platform::saveSprite(6543, "BILD.jpg");
}

void showAndStartPicture() {
  platform::flip();
  platform::clearScreen();
  platform::beginBatch();
}

}  // namespace

// One pass of the loop is one displayed frame. The order of the steps is the
// contract every part of the game relies on: logic first, then the flip that
// shows the previous picture, then drawing the next one back to front.
void runFrame(GameState& g) {
  // A closed window or SIGTERM ends the run the way the quit row does.
  if (platform::quitRequested()) {
    g.quitRequested = true;
    return;
  }
  // 1. Frame head: blinkCounter, spinAngle, invulnerability, 2 ms pause.
  advanceFrameCounters(g);
  // 1.5 advanceKm
  // 2. spawnStep
  // 3. spawnStars
  // 4. rampSpeed
  // 5. Input snapshot: every key and button test below reads this one.
  platform::pollInput();
  // 6. hoverMenu (menu only)
  // 7. Esc in a game: saveGame
  // 8. gameOverPhase 0: handleMenuKeys (menu only), checkLevelSkipKeys
  // 9. gameOverPhase 1: handleNameKeys
  // 10. gameOverPhase 0: movePlayer
  // 11. updateStars, updateObjects, updateShots
  // 12. F2 screenshot of the previous picture.
  takeScreenshot();
  // 13. Flip, clear, first quad batch.
  showAndStartPicture();
  // 14. drawStars, drawObjects, drawShots
  // 15. In a game: drawPlayer
  // 16. Playing: checkShipContacts
  // 17. drawHud
  // 18. drawMenuDimmer (menu only)
  // 19. runParticlePass
  // 20. runPopupPass
  // 21. gameOverPhase 2: finishGame
  // 22. Front end: drawNameEntry / drawTitleCards / drawMenu
}

void runFrameLoop(GameState& g) {
  while (!g.quitRequested) runFrame(g);
}
