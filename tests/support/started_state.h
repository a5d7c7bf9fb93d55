// What the play and world fixtures share: a game state as start-up leaves
// it under a given configuration, and the pictures and sounds a headless
// machine needs before draws and plays reach its log.
#pragma once

#include <initializer_list>
#include <string>

#include "core/game_state.h"
#include "core/spawn.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "shell/startup.h"
#include "support/program_dir.h"

// The configuration as "TXT\konfig.txt" would give it: medium difficulty,
// sound on, level 1, a kilometre every 100 frames.
struct TestConfig {
  int framesPerKm = 100;
  int actionOdds = 20;
  int particleDensity = 0;
  int soundOn = 1;
  int startLevel = 1;
};

// The configuration read, then start-up's own fixed values and its return to
// the menu, so a change to start-up reaches every fixture built on this.
inline GameState startedState(const TestConfig& config) {
  GameState g;
  g.framesPerKm = config.framesPerKm;
  g.actionOdds = config.actionOdds;
  g.particleDensity = config.particleDensity;
  g.soundOn = config.soundOn;
  g.startLevel = config.startLevel;
  setInitialState(g);
  return g;
}

// An object as a test puts it down: whole, heading left, no speed, spin or
// wobble, so only the step under test moves it.
inline WorldObject& standingObject(GameState& g, int kind, int size, int energy, int x, int y,
                                   int score) {
  return AddObject(g, kind, size, energy, x, y, 0, 180, 0, 0, 0, 255, score);
}

// Quads exist only for sprites that were loaded: a plain white square of
// `side` pixels per number is enough for the draw log.
inline void makeSquareQuads(std::initializer_list<int> numbers, int side) {
  for (int n : numbers) {
    headless::makeSprite(n, side, side, 0xFFFFFF);
    platform::makeQuad(n);
  }
}

// Headless plays only clips whose file could be read, whatever it holds, so
// a file under a name of the test's own (not the game's sound) will do.
template <typename Numbers>
void loadClipFiles(const TempProgramDir& dir, const Numbers& numbers, const std::string& bytes) {
  for (int n : numbers) {
    std::string name = "WAV\\clip" + std::to_string(n) + ".wav";
    dir.write(name, bytes);
    platform::loadClip(n, name);
  }
}
