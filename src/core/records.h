// The records of the five object lists, fields in the order the spawn
// operations and the autosave use.
#pragma once

#include <string>

#include "core/lists.h"

struct Star {
  int sprite = 0;
  float x = 0, y = 0;
  float depth = 0;
};

// A world object at full opacity is intact: it moves, fires and can be hit
// or touched. A hit or a contact drops it to kDying, and from there it fades
// by 10 a frame until it is gone.
inline constexpr int kIntact = 255;
inline constexpr int kDying = 250;

struct WorldObject {
  int kind = 0;
  float size = 0;
  int energy = 0;
  float x = 0, y = 0;
  float velocity = 0;
  float heading = 0;
  float rotation = 0;
  float spin = 0;
  int wobble = 0;
  int alpha = 0;
  int scoreValue = 0;
};

struct Shot {
  int sprite = 0;
  float x = 0, y = 0;
  float velocity = 0;
  float heading = 0;
  int age = 0;
  int fadeEnd = 0;
  float power = 0;
  int hostile = 0;
};

struct ScorePopup {
  int value = 0;
  float x = 0, y = 0;
  int alpha = 0;
};

struct Particle {
  int sprite = 0;
  float size = 0;
  float x = 0, y = 0;
  float velocity = 0;
  float angle = 0;
  int alpha = 0;
};

struct KeyEntry {
  int scanCode = 0;
  std::string character;
};

using StarList = RecordList<Star>;
using ObjectList = RecordList<WorldObject>;
using ShotList = RecordList<Shot>;
using PopupList = RecordList<ScorePopup>;
using ParticleList = RecordList<Particle>;
