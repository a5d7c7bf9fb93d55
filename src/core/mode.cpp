/*
 * Moves the game through its modes and pause steps; each change checks the state it starts from,
 * except in returnToMenu and resumePlay, which overwrite it.
 */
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
void returnToMenu(GameState& g) {
  g.mode = Mode::Menu;
  g.pause = Pause::Off;
}

void pausePlay(GameState& g, bool buttonHeld) {
  // The check for Off keeps a repeated pause request from restarting a click already under way.
  if (g.mode == Mode::Playing && g.pause == Pause::Off)
    g.pause = buttonHeld ? Pause::ButtonHeld : Pause::Waiting;
}

void resumePlay(GameState& g) { g.pause = Pause::Off; }

void followPauseClick(GameState& g, bool buttonDown) {
  switch (g.pause) {
    case Pause::Off:
      break;
    case Pause::ButtonHeld:
      if (!buttonDown) g.pause = Pause::Waiting;
      break;
    case Pause::Waiting:
      // A call advances one step at most, so a press and release that both fall between two calls
      // go unnoticed.
      if (buttonDown) g.pause = Pause::Clicking;
      break;
    case Pause::Clicking:
      if (!buttonDown) g.pause = Pause::Off;
      break;
  }
}

bool paused(const GameState& g) { return g.pause != Pause::Off; }
