#include "world/new_game.h"

#include "core/game_state.h"
#include "core/level_layout.h"
#include "core/mode.h"
#include "world/level.h"

void clearWorld(GameState& g) {
  g.objectList.clear();
  g.shotList.clear();
  g.starList.clear();
  g.particleList.clear();
}

void startNewGame(GameState& g, int level) {
  // A hand-edited configuration can name a level the start table lacks.
  startAtLevel(g, level >= 1 && level <= kLevelCount ? level : 1);
  startPlaying(g);
  clearWorld(g);
}
