#include "world/level.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "core/game_rules.h"
#include "core/game_state.h"
#include "core/ids.h"
#include "core/kinds.h"
#include "core/lane_spawns.h"
#include "core/rules.h"
#include "core/spawn.h"
#include "platform/platform.h"

namespace {

// Draws happen in field order (kind, size, x, y, velocity, ...), so a seeded
// generator gives the same objects on every compiler.
void spawnObject(GameState& g, int kind, const SpawnTemplate& t) {
  int size = withSpread(t.size, t.sizeSpread);
  int x = spawnX(g);
  int y = R(g.screenH);
  g.objectList.add(newObject(t, kind, size, x, y));
}

void spawnFromLane(GameState& g, const LaneSpawn& l) {
  int kind = withSpread(l.kind, l.kindSpread);
  spawnObject(g, kind, l.spawn);
}

// Bonuses differ only in where they enter and how far their letter is turned.
void spawnBonus(GameState& g, int kind) { spawnObject(g, kind, kindRow(kind).spawn); }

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
    if (R(wrapAdd(d, lane::kNebulaOdds)) == 0) spawnNebula(g);
  }

  latchTitle(g);

  // A letter only counts in the frame that advanced km, so it gives one
  // bonus per kilometre however long the kilometre is.
  bool firstFrame = g.kmFrame == 0;
  for (const BonusLane& b : kBonusLanes) {
    std::string_view c = laneAt(g, b.lane, 1);
    if (c.size() == 1 && c[0] == kindRow(b.kind).laneLetter && firstFrame) spawnBonus(g, b.kind);
  }

  for (int l = lane::kFirstObject; l <= lane::kLastObject; ++l) {
    std::string_view c = laneAt(g, l, 1);
    if (c == " ") continue;
    int d = laneNumber(c);
    // Carriers are big; they come half as often again as the lane's digit says.
    int n = l == lane::kCarrier
                ? floorToInt(static_cast<double>(d) * g.actionOdds * lane::kCarrierOdds)
                : wrapMul(d, g.actionOdds);
    if (R(n) == 0) spawnFromLane(g, laneSpawn(l));
  }
}

void menuBackgroundPass(GameState& g) {
  for (int bonus : kMenuBonuses)
    if (R(kMenuBonusOdds) == 0) spawnBonus(g, bonus);
  for (int l = lane::kFirstObject; l <= lane::kLastObject; ++l)
    if (R(kMenuObjectOdds) == 0)
      spawnFromLane(g, l == lane::kMenuSphere ? kMenuSphereSpawn : laneSpawn(l));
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
  if (up && g.weapon < wrapMul(g.maxWeapon, kWeaponPerLevel)) g.weapon += kWeaponPerLevel;
  if (down && g.weapon > kWeaponPerLevel) g.weapon -= kWeaponPerLevel;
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
