// A game state as start-up leaves it, on a fresh headless machine, for
// tests that drive the world's steps one at a time.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "core/game_state.h"
#include "core/level_layout.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "support/program_dir.h"
#include "support/started_state.h"

// The values only, for loops that run many short cases on one machine.
inline GameState worldValues() { return startedState({.particleDensity = 30}); }

// The values on a fresh machine: empty log, no quads, no clips.
inline GameState worldState() {
  headless::reset();
  return worldValues();
}

// A 4-pixel picture per number is enough for the draw log.
inline void makeQuads(std::initializer_list<int> numbers) { makeSquareQuads(numbers, 4); }

// Clips count as loaded when their file exists, so an empty one will do.
inline void makeClips(const TempProgramDir& dir, std::initializer_list<int> numbers) {
  loadClipFiles(dir, numbers, "");
}

// Every lane `width` blanks long: a blank adds nothing in lanes 3 and 9 to
// 22, so a test switches on only the lanes it names.
inline void blankLanes(GameState& g, std::size_t width = 40) {
  for (int l = 1; l <= lane::kCount; ++l) g.levelLanes[l] = std::string(width, ' ');
}

// Seeds the generator so that its next draw of R(n) is 0 (or is not), so a
// test can make a one-in-(n + 1) chance happen, or not, on purpose. Returns
// the seed.
inline std::uint32_t seedFirstDraw(int n, bool zero) {
  for (std::uint32_t seed = 1;; ++seed) {
    platform::seedRandom(seed);
    if ((platform::random(n) == 0) == zero) {
      platform::seedRandom(seed);
      return seed;
    }
  }
}
