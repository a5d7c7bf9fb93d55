#include "core/game_rules.h"

#include <cmath>

#include "core/game_state.h"
#include "core/level_layout.h"
#include "core/rules.h"
#include "platform/platform.h"

float wobbleY(float y, int wobble, int spinAngle, float degToRad) {
  return y + std::sin((static_cast<float>(spinAngle) + y) * degToRad) * static_cast<float>(wobble);
}

float wobbleY(const GameState& g, const WorldObject& o) {
  return wobbleY(o.y, o.wobble, g.spinAngle, g.degToRad);
}

bool touchesShip(const GameState& g, float x, float y) {
  const auto cx = static_cast<float>(g.cursorX), cy = static_cast<float>(g.cursorY);
  return cx - kContactReach < x && x < cx + kContactReach && cy - kContactReach < y &&
         y < cy + kContactReach;
}

int journeyKm(const GameState& g) { return wrapAdd(g.km, -kFirstKm); }

void playSound(const GameState& g, int clip) {
  if (g.soundOn == 1) platform::playClip(clip);
}
