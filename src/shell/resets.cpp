#include "shell/resets.h"

#include "core/game_state.h"
#include "core/level_layout.h"
#include "core/mode.h"
#include "core/rules.h"
#include "files/autosave.h"
#include "files/high_scores.h"

void resetJourney(GameState& g) {
  returnToMenu(g);
  g.menuCode = 1;
  g.menuItem = 1;
  g.speed = 1.0f;
  // One below the limit, so the first playing frame moves on a kilometre.
  // The configuration is hand-edited: wrap rather than overflow.
  g.kmFrame = wrapAdd(g.framesPerKm, -1);
  g.km = kFirstKm;
  g.starKind = 0;
  g.points = 0;
  g.spread = 2;
  g.fireRate = 2;
}

void resetToMenu(GameState& g) {
  resetJourney(g);
  g.shield = 0;
  g.ringBomb = 0;
  g.weapon = wrapMul(g.startLevel, 20);
}

void saveGame(GameState& g) {
  writeAutosave(g);
  // The player has asked to leave, so the reset happens even when the save
  // could not be written.
  resetToMenu(g);
}

void finishGame(GameState& g) {
  commitHighScore(g);

  // Unlike the reset after Esc, the next game starts at full weapon strength
  // and keeps any shield or ring bomb still held.
  resetJourney(g);
  g.weapon = 20;
}
