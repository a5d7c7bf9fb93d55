#include "world/ship.h"

#include <array>
#include <cmath>

#include "core/game_rules.h"
#include "core/game_state.h"
#include "core/ids.h"
#include "core/rules.h"
#include "core/spawn.h"
#include "platform/platform.h"

namespace {

// The player's bolts outrun hostile fire by half again.
constexpr int kPlayerShotVelocity = 12;

struct Offset {
  int dx, dy;
};

// Rows for spread 2 to 5. The middle shots sit further forward so a wide
// volley reads as an arrow head.
const std::array<std::array<Offset, 5>, 4> kVolleys{{
    {{{20, -24}, {20, 24}}},
    {{{20, -24}, {26, 0}, {20, 24}}},
    {{{20, -30}, {26, -10}, {26, 10}, {20, 30}}},
    {{{20, -30}, {26, -15}, {26, 0}, {26, 15}, {20, 30}}},
}};

void addPlayerShot(GameState& g, int x, int y, int heading) {
  AddShot(g, wrapAdd(g.weapon, sprite::kPlayerShots), x, y, kPlayerShotVelocity, heading, 0,
          kShotFadeEnd, weaponLevel(g.weapon), 0);
}

void fireVolley(GameState& g) {
  if (g.spread < 2 || g.spread > 5) return;  // a restored game may hold any spread
  const auto& row = kVolleys[static_cast<std::size_t>(g.spread - 2)];
  for (int i = 0; i < g.spread; ++i) {
    addPlayerShot(g, g.cursorX + row[static_cast<std::size_t>(i)].dx,
                  g.cursorY + row[static_cast<std::size_t>(i)].dy, 0);
  }
}

void fireRing(GameState& g) {
  for (int a = 0; a < 360; a += 5) {
    float rad = static_cast<float>(a) * g.degToRad;
    addPlayerShot(g, g.cursorX + roundi(std::cos(rad) * 24.0f),
                  g.cursorY + roundi(std::sin(rad) * 24.0f), a);
  }
}

// Frames from one volley to the next. A restored game can carry a fireRate
// of 0, a negative one or one beyond 48; none of them gives a cycle of at
// least one frame, and the counter would never come back to 0. Such a gun
// fires every frame instead.
int fireCycle(int fireRate) {
  int cycle = fireRate == 0 ? 0 : 48 / fireRate;
  return cycle < 1 ? 1 : cycle;
}

void drawOrbit(const GameState& g, int quad, int firstAngle) {
  for (int a = firstAngle; a < 360; a += 60) {
    float rad = static_cast<float>(a + g.spinAngle) * g.degToRad;
    platform::zoomQuad(quad, 16, 16);
    platform::rotateQuad(quad, -g.spinAngle);
    platform::drawQuad(quad, g.cursorX + roundi(std::cos(rad) * 48.0f) - 8,
                       g.cursorY + roundi(std::sin(rad) * 48.0f) - 8, 192);
  }
}

}  // namespace

void movePlayer(GameState& g, bool canFire) {
  g.cursorX += platform::mouseMoveX();
  g.cursorY += platform::mouseMoveY();
  if (g.cursorX < 0) g.cursorX = 0;
  if (g.cursorY < 0) g.cursorY = 0;
  if (g.cursorX > picture::kWidth) g.cursorX = picture::kWidth;
  if (g.cursorY > picture::kHeight) g.cursorY = picture::kHeight;

  bool left = platform::mouseButton(1);
  bool right = platform::mouseButton(2);
  bool armed = g.speed < 1.2f && canFire;

  if (left && g.fireCounter == 0 && armed) {
    playSound(g, weaponLevel(g.weapon));  // every weapon level has its own fire sound
    fireVolley(g);
  }
  if (right && armed && g.ringBomb == 1) {
    fireRing(g);
    g.ringBomb = 0;
  }

  // A released button still runs the cycle out, so tapping never beats
  // holding.
  if (left || g.fireCounter > 0) g.fireCounter = wrapAdd(g.fireCounter, 1);
  // In play the counter never passes the cycle, so this is the wrap at the
  // cycle's end. A game restored with rate 1 leaves the menu's reset to rate
  // 2 a counter of up to 47; it must come round, or the gun stays dead in
  // every later game.
  if (g.fireCounter >= fireCycle(g.fireRate)) g.fireCounter = 0;
}

void drawPlayer(const GameState& g) {
  platform::zoomQuad(sprite::kShip, 64, 64);
  platform::rotateQuad(sprite::kShip, 0);
  int opacity = 255;
  if (g.invulnerability > 0) {
    opacity = roundi(std::sin(static_cast<float>(g.spinAngle * 20) * g.degToRad) * 50.0f) + 150;
  }
  platform::drawQuad(sprite::kShip, g.cursorX - 32, g.cursorY - 32, opacity);
  // Shield and ring-bomb icons share one circle, interleaved 30 degrees apart.
  if (g.shield == 1) drawOrbit(g, kind::kShieldBonus, 0);
  if (g.ringBomb == 1) drawOrbit(g, kind::kRingBombBonus, 30);
}
