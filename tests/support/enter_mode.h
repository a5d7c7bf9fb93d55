// Brings a state into a mode the way a game gets there: through the
// transitions, never by writing the field.
#pragma once

#include "core/game_state.h"
#include "core/mode.h"

inline void enterMode(GameState& g, Mode m) {
  returnToMenu(g);
  if (m == Mode::Menu) return;
  startPlaying(g);
  if (m == Mode::Playing) return;
  endGame(g);
  if (m == Mode::Commit) commitResult(g);
}
