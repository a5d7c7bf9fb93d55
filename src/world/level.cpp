#include "world/level.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "core/game_state.h"
#include "core/ids.h"
#include "core/kinds.h"
#include "core/rules.h"
#include "core/spawn.h"
#include "platform/platform.h"

namespace {

int withSpread(int base, int spread) { return spread > 0 ? base + R(spread) : base; }

// Draws happen in field order (kind, size, x, y, velocity, ...), so a seeded
// generator gives the same objects on every compiler.
void spawnFromLane(GameState& g, const LaneSpawn& t) {
  int kind = withSpread(t.kind, t.kindSpread);
  int size = withSpread(t.size, t.sizeSpread);
  int x = spawnX(g);
  int y = R(g.screenH);
  int velocity = withSpread(t.velocity, t.velocitySpread);
  int heading = withSpread(t.heading, t.headingSpread);
  int rotation = withSpread(t.rotation, t.rotationSpread);
  int spin = withSpread(t.spin, t.spinSpread);
  AddObject(g, kind, size, t.energy, x, y, velocity, heading, rotation, spin, t.wobble, kIntact,
            t.scoreValue);
}

// Bonuses drift straight left, all alike but for where they enter and how
// far their letter is turned.
void spawnBonus(GameState& g, int kind) {
  constexpr int kEnergy = 1, kVelocity = 30, kHeading = 180, kSpin = 10;
  int x = spawnX(g);
  int y = R(g.screenH);
  int rotation = R(359);
  AddObject(g, kind, kBonusSize, kEnergy, x, y, kVelocity, kHeading, rotation, kSpin, 0, kIntact,
            0);
}

void spawnNebula(GameState& g) {
  int x = spawnX(g);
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
  int code = laneNumber(laneAt(g, lane::kCard, 2));
  if (g.titleTimer == 0) g.titleCode = code;
  if (g.titleCode < card::kFirstCode || g.titleCode > card::kLastCode) g.titleCode = 0;
  if (g.titleCode > 0)
    g.titleTimer = wrapAdd(g.titleTimer, g.timeStep);
  else
    g.titleTimer = 0;
  if (g.titleTimer > card::kFrames) g.titleTimer = 0;
}

void lanePass(GameState& g) {
  g.starKind = laneNumber(laneAt(g, lane::kStarKind, 1));
  g.starDensity = std::string(laneAt(g, lane::kStarDensity, 1));

  std::string_view nebula = laneAt(g, lane::kNebula, 1);
  if (nebula != " ") {
    int d = laneNumber(nebula);
    if (R(wrapAdd(d, 5)) == 0) spawnNebula(g);
  }

  latchTitle(g);

  // A letter only counts in the frame that advanced km, so it gives one
  // bonus per kilometre however long the kilometre is.
  bool firstFrame = g.kmFrame == 0;
  std::string_view bonus = laneAt(g, lane::kWeaponOrCard, 1);
  if (bonus == "F" && firstFrame) spawnBonus(g, kind::kWeaponBonus);
  if (bonus == "O" && firstFrame) spawnBonus(g, kind::kCardBonus);
  if (laneAt(g, lane::kPoints, 1) == "G" && firstFrame) spawnBonus(g, kind::kPointsBonus);
  if (laneAt(g, lane::kShield, 1) == "S" && firstFrame) spawnBonus(g, kind::kShieldBonus);
  if (laneAt(g, lane::kRingBomb, 1) == "C" && firstFrame) spawnBonus(g, kind::kRingBombBonus);

  for (int l = lane::kFirstObject; l <= lane::kLastObject; ++l) {
    std::string_view c = laneAt(g, l, 1);
    if (c == " ") continue;
    int d = laneNumber(c);
    // Carriers are big; they come half as often again as the lane's digit says.
    int n = l == lane::kCarrier ? floorToInt(static_cast<double>(d) * g.actionOdds * 1.5)
                                : wrapMul(d, g.actionOdds);
    if (R(n) == 0) spawnFromLane(g, laneSpawn(l));
  }
}

void menuBackgroundPass(GameState& g) {
  for (int bonus : {kind::kWeaponBonus, kind::kPointsBonus, kind::kShieldBonus,
                    kind::kRingBombBonus, kind::kCardBonus})
    if (R(600) == 0) spawnBonus(g, bonus);
  for (int l = lane::kFirstObject; l <= lane::kLastObject; ++l)
    if (R(300) == 0) spawnFromLane(g, l == lane::kMenuSphere ? kMenuSphereSpawn : laneSpawn(l));
}

}  // namespace

void advanceKm(GameState& g, bool journeyRuns) {
  // A kilometre reached on the last frame rolls over even when the journey
  // stands still.
  if (journeyRuns) g.kmFrame = wrapAdd(g.kmFrame, 1);
  if (g.kmFrame == g.framesPerKm) {
    g.km = wrapAdd(g.km, 1);
    g.kmFrame = 0;
  }
}

void spawnStep(GameState& g, bool scripted) {
  if (scripted)
    lanePass(g);
  else
    menuBackgroundPass(g);
}

void rampSpeed(GameState& g, bool scripted) {
  // The script's warp: a star kind of 0 left over from a game slows down
  // behind the menu.
  if (g.starKind == 0 && scripted) {
    if (g.speed < 10) g.speed = g.speed + 0.1f * static_cast<float>(g.timeStep);
  } else if (g.speed > 1) {
    g.speed = g.speed - 0.1f * static_cast<float>(g.timeStep);
  }
}

void startAtLevel(GameState& g, int level) {
  int index = std::clamp(level, 1, kLevelCount) - 1;
  g.km = levelStartKm[static_cast<std::size_t>(index)];
  g.levelCursor = index + 1;
}

void checkLevelSkipKeys(GameState& g) {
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
    int last = kLevelCount - 1;
    int index = std::clamp(g.levelCursor, 0, last);
    g.km = levelStartKm[static_cast<std::size_t>(index)];
    g.levelCursor = index + 1;
    g.titleTimer = 0;
  }
}
