/*
 * Computes the sway, contact, movement and trail rules from the shared game state. Objects and
 * shots turn heading and velocity into a per-frame step, which moveObject applies directly and
 * dropTrailPiece subtracts to find a shot's earlier position.
 */
#include "core/game_rules.h"

#include <cmath>

#include "core/game_state.h"
#include "core/level_layout.h"
#include "core/records.h"
#include "core/rules.h"
#include "core/spawn.h"
#include "platform/platform.h"

// The height feeds the phase too, so objects at different heights sway out of step. With phase 0,
// y 90 and wobble 20 the sine is 1, giving 110.
float wobbleY(float y, int wobble, int spinAngle, float degToRad) {
  return y + std::sin((static_cast<float>(spinAngle) + y) * degToRad) * static_cast<float>(wobble);
}

float wobbleY(const GameState& g, const WorldObject& o) {
  return wobbleY(o.y, o.wobble, g.spinAngle, g.degToRad);
}

// Both bounds are strict: with cursorX 100, x 76 and x 124 both miss.
bool touchesShip(const GameState& g, float x, float y) {
  const auto cx = static_cast<float>(g.cursorX), cy = static_cast<float>(g.cursorY);
  return cx - kContactReach < x && x < cx + kContactReach && cy - kContactReach < y &&
         y < cy + kContactReach;
}

// Velocity counts tenths: heading 180, velocity 10, speed 1 and time step 1 move x by -1.
Step objectStep(const GameState& g, const WorldObject& o) {
  const float rad = o.heading * g.degToRad;
  const auto step = static_cast<float>(g.timeStep);
  return {std::cos(rad) * o.velocity * g.speed / 10 * step,
          std::sin(rad) * o.velocity * g.speed / 10 * step};
}

void moveObject(const GameState& g, WorldObject& o) {
  const Step d = objectStep(g, o);
  o.y += d.dy;
  o.x += d.dx;
  o.rotation += o.spin / 2 * g.speed * static_cast<float>(g.timeStep);
}

Step shotStep(const GameState& g, const Shot& s) {
  const float rad = s.heading * g.degToRad;
  const auto step = static_cast<float>(g.timeStep);
  return {std::cos(rad) * s.velocity * step, std::sin(rad) * s.velocity * step};
}

namespace {
// A trail piece is born one step into the fade its shot's picture strip
// runs through, and fades out like a spent shot.
constexpr int kTrailAge = 1;
int trailSprite(int shotSprite) { return wrapAdd(shotSprite, 1); }
}  // namespace

// Expects s to have taken step d already, since subtracting d recovers the old position.
void dropTrailPiece(GameState& g, const Shot& s, Step d) {
  AddShot(g, trailSprite(s.sprite), roundi(s.x - d.dx), roundi(s.y - d.dy), roundi(s.velocity),
          roundi(s.heading), kTrailAge, kShotFadeEnd, roundi(s.power), s.hostile);
}

bool isTrailPieceOf(const Shot& piece, int shotSprite) {
  return piece.age == kTrailAge && piece.sprite == trailSprite(shotSprite);
}

bool isLiveHostileShot(const Shot& s) { return s.hostile == 1 && s.age == 0 && s.power > 0.0f; }

// Wraps only on landing exactly on 360, as 358 does with time step 1; an odd angle would step over
// it.
int nextSpinAngle(int spinAngle, int timeStep) {
  spinAngle += 2 * timeStep;
  return spinAngle == 360 ? 0 : spinAngle;
}

int journeyKm(const GameState& g) { return wrapAdd(g.km, -kFirstKm); }

void playSound(const GameState& g, int clip) {
  if (g.soundOn == 1) platform::playClip(clip);
}
