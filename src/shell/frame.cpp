#include "shell/frame.h"

#include "platform/platform.h"
#include "shell/game_state.h"

// One pass of the loop is one displayed frame. The order of the steps is the
// contract every part of the game relies on: logic first, then the flip that
// shows the previous picture, then drawing the next one back to front.
void runFrame(GameState& g) {
  // 1. Frame head: blinkCounter, spinAngle, invulnerability, 2 ms pause.
  // 1.5 advanceKm
  // 2. spawnStep
  // 3. spawnStars
  // 4. rampSpeed
  // 5. Input snapshot.
  // 6. hoverMenu (menu only)
  // 7. Esc in a game: saveGame
  // 8. gameOverPhase 0: handleMenuKeys (menu only), checkLevelSkipKeys
  // 9. gameOverPhase 1: handleNameKeys
  // 10. gameOverPhase 0: movePlayer
  // 11. updateStars, updateObjects, updateShots
  // 12. F2 screenshot of the previous picture.
  // 13. Flip, clear, first quad batch.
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
