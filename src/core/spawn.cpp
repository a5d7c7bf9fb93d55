/*
 * Builds records from integers and adds them to the lists in GameState. Random terms come from
 * spawnX and withSpread, which newObject calls; the Add functions draw nothing, so their callers
 * settle every random value first.
 */
#include "core/spawn.h"

#include "core/game_state.h"
#include "core/kinds.h"
#include "core/rules.h"

namespace {
// Brace initialisation rejects an int variable for a float field as narrowing, hence this explicit
// conversion.
float f(int v) { return static_cast<float>(v); }
}  // namespace

int spawnX(const GameState& g) { return g.screenW + 50 + R(200); }

// The spread only adds: base 10 with spread 5 gives 10 to 15. A negative spread counts as none.
int withSpread(int base, int spread) { return spread > 0 ? base + R(spread) : base; }

WorldObject newObject(const SpawnTemplate& t, int kind, int size, int x, int y) {
  // One statement per draw, so the order holds whatever order a compiler
  // evaluates arguments in.
  int velocity = withSpread(t.velocity, t.velocitySpread);
  int heading = withSpread(t.heading, t.headingSpread);
  int rotation = withSpread(t.rotation, t.rotationSpread);
  int spin = withSpread(t.spin, t.spinSpread);
  // The values are matched by position, so they must follow WorldObject's field order.
  return WorldObject{kind,       f(size),     t.energy, f(x),     f(y),    f(velocity),
                     f(heading), f(rotation), f(spin),  t.wobble, kIntact, t.scoreValue};
}

Star& AddStar(GameState& g, int sprite, int x, int y, int depth) {
  return g.starList.add(Star{sprite, f(x), f(y), f(depth)});
}

WorldObject& AddObject(GameState& g, int kind, int size, int energy, int x, int y, int velocity,
                       int heading, int rotation, int spin, int wobble, int alpha, int scoreValue) {
  return g.objectList.add(WorldObject{kind, f(size), energy, f(x), f(y), f(velocity), f(heading),
                                      f(rotation), f(spin), wobble, alpha, scoreValue});
}

Shot& AddShot(GameState& g, int sprite, int x, int y, int velocity, int heading, int age,
              int fadeEnd, int power, int hostile) {
  return g.shotList.add(
      Shot{sprite, f(x), f(y), f(velocity), f(heading), age, fadeEnd, f(power), hostile});
}

ScorePopup& AddPopup(GameState& g, int value, int x, int y, int alpha) {
  // The value selects a picture: drawPopup adds it to sprite::kDigits.
  return g.popupList.add(ScorePopup{value, f(x), f(y), alpha});
}

Particle& AddParticle(GameState& g, int sprite, int size, int x, int y, int velocity, int angle,
                      int alpha) {
  // (x, y) is the centre and size half the edge: drawSpark gives size 10 an edge of 20.
  return g.particleList.add(Particle{sprite, f(size), f(x), f(y), f(velocity), f(angle), alpha});
}
