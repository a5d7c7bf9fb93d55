// What each object and bonus lane of the level script brings in, and what
// the menu background throws across the screen. A lane only names its kind:
// how the kind comes in is its row's, unless the lane really brings it in
// some other way.
#pragma once

#include <array>
#include <cstddef>

#include "core/ids.h"
#include "core/kinds.h"
#include "core/level_layout.h"

// What a lane of the level script brings in: which kind, and how it differs
// from the kind's own spawn, if it does.
struct LaneSpawn {
  int kind = 0;
  int kindSpread = 0;  // the asteroid lanes pick one of the two pictures
  SpawnTemplate spawn{};
};

namespace lane_spawn {

// A lane that brings its kind in as the kind's row says.
constexpr LaneSpawn asItsRowSays(int k, int kindSpread = 0) {
  return {.kind = k, .kindSpread = kindSpread, .spawn = kindRow(k).spawn};
}

// A lane that lets its kind come in anywhere over a 40-degree arc about
// straight left, at a speed spread of its own.
constexpr LaneSpawn overTheArc(LaneSpawn l, int velocitySpread) {
  l.spawn.velocitySpread = velocitySpread;
  l.spawn.heading = 160;
  l.spawn.headingSpread = 40;
  return l;
}

}  // namespace lane_spawn

// Lanes 9 to 22 in lane order: the two asteroid lanes differ only in how
// widely their rocks spread out.
inline constexpr std::array<LaneSpawn, 14> kLaneSpawns = [] {
  using namespace lane_spawn;
  return std::array<LaneSpawn, 14>{
      asItsRowSays(kind::kAsteroid, 1),                  // lane 9
      overTheArc(asItsRowSays(kind::kAsteroid, 1), 30),  // lane 10
      asItsRowSays(kind::kSingleGun),                    // lane 11
      asItsRowSays(kind::kTwinGun),                      // lane 12
      asItsRowSays(kind::kEightWayGun),                  // lane 13
      asItsRowSays(kind::kAimer),                        // lane 14
      asItsRowSays(kind::kMine),                         // lane 15
      asItsRowSays(kind::kHomingMine),                   // lane 16
      asItsRowSays(kind::kHomingShip),                   // lane 17
      asItsRowSays(kind::kDodger),                       // lane 18
      asItsRowSays(kind::kCarrier),                      // lane 19
      asItsRowSays(kind::kFanShooter),                   // lane 20
      asItsRowSays(kind::kSphere),                       // lane 21
      asItsRowSays(kind::kLargeAsteroid),                // lane 22
  };
}();
static_assert(kLaneSpawns.size() == lane::kLastObject - lane::kFirstObject + 1);
constexpr const LaneSpawn& laneSpawn(int lane) {
  return kLaneSpawns[static_cast<std::size_t>(lane - lane::kFirstObject)];
}
// Behind the menu the spheres come in wider and turn a little.
inline constexpr LaneSpawn kMenuSphereSpawn = [] {
  LaneSpawn l = lane_spawn::overTheArc(lane_spawn::asItsRowSays(kind::kSphere), 10);
  l.spawn.spin = -1;
  l.spawn.spinSpread = 2;
  return l;
}();

// The bonus lanes in the order they are read; lane 5 holds two letters.
struct BonusLane {
  int lane = 0;
  int kind = 0;  // the lane's letter is this kind's
};
inline constexpr std::array<BonusLane, 5> kBonusLanes{{
    {lane::kWeaponOrCard, kind::kWeaponBonus},
    {lane::kWeaponOrCard, kind::kCardBonus},
    {lane::kPoints, kind::kPointsBonus},
    {lane::kShield, kind::kShieldBonus},
    {lane::kRingBomb, kind::kRingBombBonus},
}};

// The bonus a letter in a lane stands for; 0 for a letter the lane has no
// bonus for (the game spawns nothing for it).
constexpr int bonusKindAt(int lane, char letter) {
  for (const BonusLane& b : kBonusLanes)
    if (b.lane == lane && kindRow(b.kind).laneLetter == letter) return b.kind;
  return 0;
}

// Behind the menu things come at random, with these odds per frame: each
// bonus one in kMenuBonusOdds + 1, in this order, then each object lane one in
// kMenuObjectOdds + 1.
inline constexpr int kMenuBonusOdds = 600;
inline constexpr int kMenuObjectOdds = 300;
inline constexpr std::array<int, 5> kMenuBonuses{kind::kWeaponBonus, kind::kPointsBonus,
                                                 kind::kShieldBonus, kind::kRingBombBonus,
                                                 kind::kCardBonus};

namespace lane_spawn {

// Every kind a lane names has its row, and a bonus lane's kind its letter.
constexpr bool lanesHaveRows() {
  for (const LaneSpawn& l : kLaneSpawns)
    for (int k = l.kind; k <= l.kind + l.kindSpread; ++k)
      if (kindRow(k).kind != k || kindRow(k).bonus) return false;
  for (const BonusLane& b : kBonusLanes)
    if (kindRow(b.kind).kind != b.kind || kindRow(b.kind).laneLetter == 0) return false;
  return true;
}

}  // namespace lane_spawn
static_assert(lane_spawn::lanesHaveRows(), "a lane spawns a kind without its row");
