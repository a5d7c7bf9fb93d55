// The records of the five object lists, fields in the order the spawn
// operations and the autosave use.
#pragma once

#include <concepts>
#include <cstddef>
#include <string>
#include <type_traits>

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

// Every shot's picture strip has five frames: a spent shot or a trail piece
// steps through them and is gone when its age reaches the end of the strip.
inline constexpr int kShotFadeEnd = 5;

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

// Each stored record's one field list, in record order: the autosave saves,
// restores and sizes its records by it, the replay digest hashes them by it.
// `fields(io, record)` calls io once with every field of the record; const
// or not, so the same list reads and writes. How a field is written is the
// caller's (the autosave rounds floats to whole numbers, the digest hashes
// their bits).
template <class R, class T>
concept RecordOf = std::same_as<std::remove_const_t<R>, T>;

template <class Io, RecordOf<Star> S>
constexpr void fields(Io& io, S& s) {
  io(s.sprite, s.x, s.y, s.depth);
}
template <class Io, RecordOf<WorldObject> O>
constexpr void fields(Io& io, O& o) {
  io(o.kind, o.size, o.energy, o.x, o.y, o.velocity, o.heading, o.rotation, o.spin, o.wobble,
     o.alpha, o.scoreValue);
}
template <class Io, RecordOf<Shot> S>
constexpr void fields(Io& io, S& s) {
  io(s.sprite, s.x, s.y, s.velocity, s.heading, s.age, s.fadeEnd, s.power, s.hostile);
}
template <class Io, RecordOf<ScorePopup> P>
constexpr void fields(Io& io, P& p) {
  io(p.value, p.x, p.y, p.alpha);
}
template <class Io, RecordOf<Particle> P>
constexpr void fields(Io& io, P& p) {
  io(p.sprite, p.size, p.x, p.y, p.velocity, p.angle, p.alpha);
}
template <class Io, RecordOf<KeyEntry> K>
void fields(Io& io, K& k) {
  io(k.scanCode, k.character);
}

// The number records are all 4-byte fields without padding, so a list that
// adds up to the record's size names every field: a field added to a record
// and forgotten here fails to compile, on every machine.
struct FieldBytes {
  std::size_t bytes = 0;
  template <class... V>
  constexpr void operator()(const V&...) {
    bytes += (sizeof(V) + ... + 0);
  }
};
template <class T>
constexpr std::size_t listedBytes() {
  FieldBytes b;
  const T record{};
  fields(b, record);
  return b.bytes;
}
static_assert(listedBytes<Star>() == sizeof(Star), "a Star field is missing from its list");
static_assert(listedBytes<WorldObject>() == sizeof(WorldObject),
              "a WorldObject field is missing from its list");
static_assert(listedBytes<Shot>() == sizeof(Shot), "a Shot field is missing from its list");
static_assert(listedBytes<ScorePopup>() == sizeof(ScorePopup),
              "a ScorePopup field is missing from its list");
static_assert(listedBytes<Particle>() == sizeof(Particle),
              "a Particle field is missing from its list");
