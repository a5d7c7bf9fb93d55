// A game state holding the fixed values start-up gives, on a fresh headless
// machine, for tests that drive the world's steps one at a time.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "core/game_state.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "support/program_dir.h"

// The values only, for loops that run many short cases on one machine.
inline GameState worldValues() {
  GameState g;
  g.degToRad = 0.017453292f;
  g.screenW = 1024;
  g.screenH = 768;
  g.timeStep = 1;
  g.maxWeapon = 15;
  g.framesPerKm = 100;
  g.actionOdds = 20;
  g.particleDensity = 30;
  g.soundOn = 1;
  g.startLevel = 1;
  g.km = 20;
  g.kmFrame = 99;
  g.speed = 1.0f;
  g.weapon = 20;
  g.spread = 2;
  g.fireRate = 2;
  return g;
}

// The values on a fresh machine: empty log, no quads, no clips.
inline GameState worldState() {
  headless::reset();
  return worldValues();
}

// Quads exist only for sprites that were loaded; a small picture per number
// is enough for the draw log.
inline void makeQuads(std::initializer_list<int> numbers) {
  for (int n : numbers) {
    headless::makeSprite(n, 4, 4, 0xFFFFFF);
    platform::makeQuad(n);
  }
}

// Clips count as loaded when their file exists, so give each an empty file.
inline void makeClips(const TempProgramDir& dir, std::initializer_list<int> numbers) {
  for (int n : numbers) {
    std::string name = "WAV\\clip" + std::to_string(n) + ".wav";
    dir.write(name, "");
    platform::loadClip(n, name);
  }
}

// Every lane `width` blanks long: a blank adds nothing in lanes 3 and 9 to
// 22, so a test switches on only the lanes it names.
inline void blankLanes(GameState& g, std::size_t width = 40) {
  for (int lane = 1; lane <= 22; ++lane) g.levelLanes[lane] = std::string(width, ' ');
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
