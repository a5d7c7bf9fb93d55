// A game in progress on a fresh headless machine, for the tests of the menu,
// the ship, the shots, the heads-up display and the autosave: the fixed
// values start-up sets, a small configuration, and helpers that make quads
// and clips exist so their draws and plays reach the headless log.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/game_state.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "support/program_dir.h"

inline GameState playingState() {
  GameState g;
  g.degToRad = 0.017453292f;
  g.screenW = 1024;
  g.screenH = 768;
  g.timeStep = 1;
  g.textScale = 1.0f;
  g.maxWeapon = 15;
  g.framesPerKm = 100;
  g.actionOdds = 20;
  g.soundOn = 1;
  g.startLevel = 1;
  g.inGame = 1;
  g.km = 20;
  g.kmFrame = 99;
  g.speed = 1.0f;
  g.weapon = 20;
  g.spread = 2;
  g.fireRate = 2;
  g.menuCode = 11;
  g.menuItem = 1;
  g.playerName = "_";
  return g;
}

// The same state as it stands in the menu after start-up.
inline GameState menuState() {
  GameState g = playingState();
  g.inGame = 0;
  g.menuCode = 1;
  g.menuItem = 1;
  return g;
}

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

inline void makeTestQuads(std::initializer_list<int> numbers) {
  for (int n : numbers) {
    headless::makeSprite(n, 32, 32, 0xFFFFFF);
    platform::makeQuad(n);
  }
}

inline void makeTestQuadRange(int first, int last) {
  for (int n = first; n <= last; ++n) makeTestQuads({n});
}

// Headless plays only clips whose file could be read.
inline void loadTestClips(const TempProgramDir& dir, std::initializer_list<int> numbers) {
  for (int n : numbers) {
    std::string name = "WAV\\clip" + std::to_string(n) + ".wav";
    dir.write(name, "RIFF");
    platform::loadClip(n, name);
  }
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
