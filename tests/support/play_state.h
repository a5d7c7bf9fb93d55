// A game in progress on a fresh headless machine, for the tests of the menu,
// the ship, the shots, the heads-up display and the autosave: the state
// start-up leaves under a small configuration, and helpers that make quads
// and clips exist so their draws and plays reach the headless log.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "core/game_state.h"
#include "core/ids.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "support/program_dir.h"
#include "support/started_state.h"
#include "world/new_game.h"

inline GameState playingState() {
  GameState g = startedState({});
  // Games start from NEUES SPIEL, and the menu code stays on that row.
  g.menuCode = menu::kNewGame;
  startNewGame(g, g.startLevel);
  return g;
}

// The same state as it stands in the menu after start-up.
inline GameState menuState() { return startedState({}); }

// One frame of scripted input, spelled out (designated initialisers would
// have to name every field).
inline headless::FrameInput pointer(int dx, int dy, bool left = false, bool right = false) {
  headless::FrameInput in;
  in.dx = dx;
  in.dy = dy;
  in.left = left;
  in.right = right;
  return in;
}
inline headless::FrameInput buttons(bool left, bool right = false) {
  return pointer(0, 0, left, right);
}
inline headless::FrameInput keys(std::vector<int> held) {
  headless::FrameInput in;
  in.keysHeld = std::move(held);
  return in;
}

inline void makeTestQuads(std::initializer_list<int> numbers) { makeSquareQuads(numbers, 32); }

inline void makeTestQuadRange(int first, int last) {
  for (int n = first; n <= last; ++n) makeTestQuads({n});
}

inline void loadTestClips(const TempProgramDir& dir, std::initializer_list<int> numbers) {
  loadClipFiles(dir, numbers, "RIFF");
}

inline std::vector<int> clipsPlayed() {
  std::vector<int> out;
  for (const headless::LogEntry& e : headless::entries(headless::Kind::Clip))
    out.push_back(e.number);
  return out;
}

inline std::vector<headless::LogEntry> quadsDrawn(int number) {
  std::vector<headless::LogEntry> out;
  for (const headless::LogEntry& e : headless::entries(headless::Kind::Quad))
    if (e.number == number) out.push_back(e);
  return out;
}
