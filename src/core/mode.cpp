#include "core/mode.h"

#include "core/game_state.h"

namespace {

void leave(GameState& g, Mode from, Mode to) {
  if (g.mode == from) g.mode = to;
}

}  // namespace

void startPlaying(GameState& g) { leave(g, Mode::Menu, Mode::Playing); }
void endGame(GameState& g) { leave(g, Mode::Playing, Mode::NameEntry); }
void commitResult(GameState& g) { leave(g, Mode::NameEntry, Mode::Commit); }
void returnToMenu(GameState& g) { g.mode = Mode::Menu; }
