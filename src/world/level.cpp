#include "world/level.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "core/game_state.h"
#include "core/ids.h"
#include "core/rules.h"
#include "core/spawn.h"
#include "platform/platform.h"

namespace {

// What a lane (or the menu background) gives a new object. A spread of 0
// means the value is fixed and no random number is drawn for it, so the
// generator advances exactly as often as the template has random terms.
struct SpawnTemplate {
  int kind, kindSpread;
  int size, sizeSpread;
  int energy;
  int velocity, velocitySpread;
  int heading, headingSpread;
  int rotation, rotationSpread;
  int spin, spinSpread;
  int wobble;
  int scoreValue;
};

// Lanes 9 to 22 in lane order.
constexpr SpawnTemplate kLaneTemplates[14] = {
    {kind::kAsteroid, 1, 32, 16, 6, 10, 40, 180, 0, 0, 359, 0, 5, 0, 2},        // 9
    {kind::kAsteroid, 1, 32, 16, 6, 10, 30, 160, 40, 0, 359, 0, 5, 0, 2},       // 10, spread out
    {kind::kSingleGun, 0, 48, 0, 8, 10, 10, 180, 0, 180, 0, 0, 0, 20, 4},       // 11
    {kind::kTwinGun, 0, 48, 0, 10, 10, 10, 180, 0, 180, 0, 0, 0, 40, 6},        // 12
    {kind::kEightWayGun, 0, 32, 0, 12, 10, 10, 180, 0, 0, 359, 3, 0, 0, 10},    // 13
    {kind::kAimer, 0, 48, 0, 8, 10, 20, 160, 40, 180, 0, 0, 0, 100, 10},        // 14
    {kind::kMine, 0, 32, 48, 1, 10, 20, 180, 0, 0, 359, 0, 5, 0, 4},            // 15
    {kind::kHomingMine, 0, 24, 0, 14, 10, 30, 180, 0, 0, 359, 5, 5, 0, 12},     // 16
    {kind::kHomingShip, 0, 32, 0, 16, 20, 30, 180, 0, 180, 0, 0, 0, 0, 15},     // 17
    {kind::kDodger, 0, 48, 0, 16, 20, 30, 180, 0, 180, 0, 0, 0, 0, 15},         // 18
    {kind::kCarrier, 0, 128, 0, 64, 10, 10, 160, 40, 0, 359, -2, 4, 0, 20},     // 19
    {kind::kFanShooter, 0, 32, 0, 20, 20, 30, 180, 0, 180, 0, 0, 0, 0, 18},     // 20
    {kind::kSphere, 0, 64, 0, 60, 20, 5, 175, 10, 0, 359, 0, 0, 0, 20},         // 21
    {kind::kLargeAsteroid, 0, 54, 0, 24, 20, 5, 160, 40, 0, 359, 2, 8, 0, 12},  // 22
};
// Behind the menu the spheres come in wider and turn a little.
constexpr SpawnTemplate kMenuSphere = {
    kind::kSphere, 0, 64, 0, 60, 20, 10, 160, 40, 0, 359, -1, 2, 0, 20,
};

int withSpread(int base, int spread) { return spread > 0 ? base + R(spread) : base; }

// Draws happen in field order (kind, size, x, y, velocity, ...), so a seeded
// generator gives the same objects on every compiler.
void spawnFromTemplate(GameState& g, const SpawnTemplate& t) {
  int kind = withSpread(t.kind, t.kindSpread);
  int size = withSpread(t.size, t.sizeSpread);
  int x = g.screenW + 50 + R(200);
  int y = R(g.screenH);
  int velocity = withSpread(t.velocity, t.velocitySpread);
  int heading = withSpread(t.heading, t.headingSpread);
  int rotation = withSpread(t.rotation, t.rotationSpread);
  int spin = withSpread(t.spin, t.spinSpread);
  AddObject(g, kind, size, t.energy, x, y, velocity, heading, rotation, spin, t.wobble, kIntact,
            t.scoreValue);
}

void spawnBonus(GameState& g, int kind) {
  int x = g.screenW + 50 + R(200);
  int y = R(g.screenH);
  int rotation = R(359);
  AddObject(g, kind, 32, 1, x, y, 30, 180, rotation, 10, 0, kIntact, 0);
}

void spawnNebula(GameState& g) {
  int x = g.screenW + 50 + R(200);
  int y = R(g.screenH);
  int depth = 20 + R(40);
  AddStar(g, sprite::kNebula, x, y, depth);
}

// The characters of a lane from column km on (column 1 is the first
// character). Columns before 1 or past the end read as empty text, which is
// what a too-short line gives, so an odd km from a saved game stays harmless.
std::string_view laneAt(const GameState& g, int lane, int count) {
  const std::string& text = g.levelLanes[lane];
  if (g.km < 1) return {};
  auto index = static_cast<std::size_t>(g.km) - 1;
  if (index >= text.size()) return {};
  return std::string_view(text).substr(index, static_cast<std::size_t>(count));
}

int floorToInt(double v) {
  if (v >= static_cast<double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  return static_cast<int>(std::floor(v));
}

void latchTitle(GameState& g) {
  int code = laneNumber(laneAt(g, 4, 2));
  if (g.titleTimer == 0) g.titleCode = code;
  if (g.titleCode < 11 || g.titleCode > 99) g.titleCode = 0;
  if (g.titleCode > 0)
    g.titleTimer = wrapAdd(g.titleTimer, g.timeStep);
  else
    g.titleTimer = 0;
  if (g.titleTimer > 500) g.titleTimer = 0;
}

void lanePass(GameState& g) {
  g.starKind = laneNumber(laneAt(g, 1, 1));
  g.starDensity = std::string(laneAt(g, 2, 1));

  std::string_view nebula = laneAt(g, 3, 1);
  if (nebula != " ") {
    int d = laneNumber(nebula);
    if (R(wrapAdd(d, 5)) == 0) spawnNebula(g);
  }

  latchTitle(g);

  // A letter only counts in the frame that advanced km, so it gives one
  // bonus per kilometre however long the kilometre is.
  bool firstFrame = g.kmFrame == 0;
  std::string_view bonus = laneAt(g, 5, 1);
  if (bonus == "F" && firstFrame) spawnBonus(g, kind::kWeaponBonus);
  if (bonus == "O" && firstFrame) spawnBonus(g, kind::kCardBonus);
  if (laneAt(g, 6, 1) == "G" && firstFrame) spawnBonus(g, kind::kPointsBonus);
  if (laneAt(g, 7, 1) == "S" && firstFrame) spawnBonus(g, kind::kShieldBonus);
  if (laneAt(g, 8, 1) == "C" && firstFrame) spawnBonus(g, kind::kRingBombBonus);

  for (int lane = 9; lane <= 22; ++lane) {
    std::string_view c = laneAt(g, lane, 1);
    if (c == " ") continue;
    int d = laneNumber(c);
    // Carriers are big; they come half as often again as the lane's digit says.
    int n = lane == 19 ? floorToInt(static_cast<double>(d) * g.actionOdds * 1.5)
                       : wrapMul(d, g.actionOdds);
    if (R(n) == 0) spawnFromTemplate(g, kLaneTemplates[lane - 9]);
  }
}

void menuBackgroundPass(GameState& g) {
  for (int bonus : {kind::kWeaponBonus, kind::kPointsBonus, kind::kShieldBonus,
                    kind::kRingBombBonus, kind::kCardBonus})
    if (R(600) == 0) spawnBonus(g, bonus);
  for (int lane = 9; lane <= 22; ++lane)
    if (R(300) == 0) spawnFromTemplate(g, lane == 21 ? kMenuSphere : kLaneTemplates[lane - 9]);
}

}  // namespace

void advanceKm(GameState& g) {
  if (g.gameOverPhase == 0 && g.inGame == 1) g.kmFrame = wrapAdd(g.kmFrame, 1);
  if (g.kmFrame == g.framesPerKm) {
    g.km = wrapAdd(g.km, 1);
    g.kmFrame = 0;
  }
}

void spawnStep(GameState& g) {
  if (g.inGame == 1)
    lanePass(g);
  else
    menuBackgroundPass(g);
}

void rampSpeed(GameState& g) {
  if (g.starKind == 0 && g.inGame == 1) {
    if (g.speed < 10) g.speed = g.speed + 0.1f * static_cast<float>(g.timeStep);
  } else if (g.speed > 1) {
    g.speed = g.speed - 0.1f * static_cast<float>(g.timeStep);
  }
}

void startAtLevel(GameState& g, int level) {
  int index = std::clamp(level, 1, static_cast<int>(levelStartKm.size())) - 1;
  g.km = levelStartKm[static_cast<std::size_t>(index)];
  g.levelCursor = index + 1;
}

void checkLevelSkipKeys(GameState& g) {
  if (g.gameOverPhase != 0) return;
  // The keys are asked every frame, chord or not, so a release counts only in
  // its own frame: an arrow let go earlier cannot fire once Shift is held.
  bool up = platform::keyReleased(key::kUp);
  bool down = platform::keyReleased(key::kDown);
  bool right = platform::keyReleased(key::kRight);
  // Both Shift keys together: nothing in the game uses them, and a player
  // does not hold both by chance while reaching for the arrow keys.
  if (!platform::keyHeld(key::kLeftShift) || !platform::keyHeld(key::kRightShift)) return;
  if (up && g.weapon < wrapMul(g.maxWeapon, 10)) g.weapon += 10;
  if (down && g.weapon > 10) g.weapon -= 10;
  if (right) {
    // Past the last level the key keeps giving the last one; a cursor no
    // game has set yet starts at the first.
    int last = static_cast<int>(levelStartKm.size()) - 1;
    int index = std::clamp(g.levelCursor, 0, last);
    g.km = levelStartKm[static_cast<std::size_t>(index)];
    g.levelCursor = index + 1;
    g.titleTimer = 0;
  }
}
