// What makes each kind of world object different, one row per kind: its
// picture, the sparks it sheds while it fades, how hard it turns after the
// ship, what it fires, what its death leaves behind. The world, the catalogue,
// the autopilot, the level tools and the asset generator all read this table,
// so a new kind is one row here plus its art.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/file_names.h"
#include "core/ids.h"

// How a kind fires while it is intact.
enum class FirePattern {
  None,
  Ahead,        // one shot straight left
  Twin,         // two shots left, above and below the centre line
  EightWay,     // a shot from each of eight barrels, each its own chance
  AtShip,       // one shot at a ship to its left
  AlongCourse,  // one shot along its heading, which it also faces
  Fan,          // three shots along its heading, 10 degrees apart
  Chips,        // sheds a small asteroid towards the ship and shrinks
};

// What a kind leaves when it is destroyed, besides score and sparks.
enum class DeathEffect {
  None,
  Shrapnel,   // a burst of fragments that hurt whatever they touch
  RingBurst,  // 36 shots in a ring
  Split,      // two smaller pieces of its own kind
};

struct KindRow {
  int kind = 0;
  const char* name = "";  // for statistics and tools: "asteroid", "twin_gun"
  const char* picture = nullptr;
  int debris = 0;         // particle sprite shed while it fades; 0 sheds nothing
  float turnRate = 0.0f;  // how hard it homes on the ship; 0 keeps its course
  FirePattern fire = FirePattern::None;
  int shot = 0;      // the sprite of what it fires
  int fireOdds = 0;  // fires when R(fireOdds) is 0, per barrel and frame
  int shotPower = 0;
  int fireClip = 0;
  DeathEffect death = DeathEffect::None;
  bool dodges = false;    // slides away from the player's shots
  bool launches = false;  // sends out homing ships twice a turn
  bool bonus = false;     // collected by touching, never fought
};

// A rock at or below this size is a small one: it takes 10 from the ship
// instead of 20, and a large asteroid that shrinks to it stops splitting.
inline constexpr float kSmallRockSize = 18.0f;

// The homing ship a carrier launches, and the chip a large asteroid sheds.
inline constexpr int kLaunchedShipSize = 24, kLaunchedShipEnergy = 8, kLaunchedShipScore = 10;
inline constexpr int kChipSize = 18, kChipEnergy = 6, kChipScore = 2;
// Every bonus comes in at this size with one point of energy.
inline constexpr int kBonusSize = 32;

inline constexpr std::array<KindRow, 21> kKinds{{
    {.kind = kind::kAsteroid,
     .name = "asteroid",
     .picture = file::kAsteroidPicture,
     .debris = sprite::kOrangeSparks},
    {.kind = kind::kAsteroidB,
     .name = "asteroid",
     .picture = file::kAsteroidBPicture,
     .debris = sprite::kOrangeSparks},
    {.kind = kind::kSingleGun,
     .name = "single_gun",
     .picture = file::kSingleGunPicture,
     .debris = sprite::kRedSparks,
     .fire = FirePattern::Ahead,
     .shot = sprite::kGunShot,
     .fireOdds = 100,
     .shotPower = 2,
     .fireClip = clip::kGunFire},
    {.kind = kind::kTwinGun,
     .name = "twin_gun",
     .picture = file::kTwinGunPicture,
     .debris = sprite::kRedSparks,
     .fire = FirePattern::Twin,
     .shot = sprite::kTwinGunShot,
     .fireOdds = 200,
     .shotPower = 3,
     .fireClip = clip::kTwinGunFire},
    {.kind = kind::kEightWayGun,
     .name = "eight_way_gun",
     .picture = file::kEightWayGunPicture,
     .debris = sprite::kBlueSparks,
     .fire = FirePattern::EightWay,
     .shot = sprite::kEightWayShot,
     .fireOdds = 400,
     .shotPower = 6,
     .fireClip = clip::kEightWayGun},
    {.kind = kind::kAimer,
     .name = "aimer",
     .picture = file::kAimerPicture,
     .debris = sprite::kBlueSparks,
     .fire = FirePattern::AtShip,
     .shot = sprite::kGunShot,
     .fireOdds = 200,
     .shotPower = 2,
     .fireClip = clip::kGunFire},
    // The mine bursts into shrapnel instead of shedding sparks.
    {.kind = kind::kMine,
     .name = "mine",
     .picture = file::kMinePicture,
     .death = DeathEffect::Shrapnel},
    {.kind = kind::kHomingMine,
     .name = "homing_mine",
     .picture = file::kHomingMinePicture,
     .debris = sprite::kVioletSparks,
     .turnRate = 1.0f},
    {.kind = kind::kHomingShip,
     .name = "homing_ship",
     .picture = file::kHomingShipPicture,
     .debris = sprite::kVioletSparks,
     .turnRate = 2.0f,
     .fire = FirePattern::AlongCourse,
     .shot = sprite::kHomingShipShot,
     .fireOdds = 100,
     .shotPower = 1,
     .fireClip = clip::kGunFire},
    {.kind = kind::kDodger,
     .name = "dodger",
     .picture = file::kDodgerPicture,
     .debris = sprite::kRedSparks,
     .fire = FirePattern::Twin,
     .shot = sprite::kTwinGunShot,
     .fireOdds = 200,
     .shotPower = 3,
     .fireClip = clip::kTwinGunFire,
     .dodges = true},
    {.kind = kind::kCarrier,
     .name = "carrier",
     .picture = file::kCarrierPicture,
     .debris = sprite::kRedSparks,
     .launches = true},
    {.kind = kind::kFanShooter,
     .name = "fan_shooter",
     .picture = file::kFanShooterPicture,
     .debris = sprite::kBlueSparks,
     .turnRate = 2.0f,
     .fire = FirePattern::Fan,
     .shot = sprite::kRingShot,
     .fireOdds = 300,
     .shotPower = 1,
     .fireClip = clip::kGunFire},
    {.kind = kind::kSphere,
     .name = "sphere",
     .picture = file::kSpherePicture,
     .debris = sprite::kRedSparks,
     .death = DeathEffect::RingBurst},
    // Sheds asteroid dust like the small ones, so it does not vanish silently.
    {.kind = kind::kLargeAsteroid,
     .name = "large_asteroid",
     .picture = file::kLargeAsteroidPicture,
     .debris = sprite::kOrangeSparks,
     .fire = FirePattern::Chips,
     .fireOdds = 300,
     .death = DeathEffect::Split},
    {.kind = kind::kSmallAsteroid,
     .name = "small_asteroid",
     .picture = file::kSmallAsteroidPicture,
     .debris = sprite::kVioletSparks},
    // Bonuses just fade.
    {.kind = kind::kShieldBonus,
     .name = "shield_bonus",
     .picture = file::kShieldBonusPicture,
     .bonus = true},
    {.kind = kind::kWeaponBonus,
     .name = "weapon_bonus",
     .picture = file::kWeaponBonusPicture,
     .bonus = true},
    {.kind = kind::kPointsBonus,
     .name = "points_bonus",
     .picture = file::kPointsBonusPicture,
     .bonus = true},
    {.kind = kind::kRingBombBonus,
     .name = "ring_bomb_bonus",
     .picture = file::kRingBombBonusPicture,
     .bonus = true},
    // The card's two faces are pictures of their own (sprite::kCardRateFace and
    // kCardSpreadFace); the kind itself has none.
    {.kind = kind::kCardBonus, .name = "card_bonus", .bonus = true},
    // The last row answers for a number no kind has (a hand-edited save).
    {.kind = 0, .name = "unknown"},
}};

// Every object is looked up several times a frame, so a kind's row is found
// through an index of the two number ranges kinds live in, not a search.
namespace kind_index {

inline constexpr int kObjectsFrom = 2000, kObjectsTo = 2200;
inline constexpr int kBonusesFrom = kind::kFirstBonus, kBonusesTo = kind::kFirstBonus + 20;

template <int From, int To>
constexpr std::array<std::uint8_t, To - From> rowsOf() {
  std::array<std::uint8_t, To - From> rows{};
  rows.fill(static_cast<std::uint8_t>(kKinds.size() - 1));
  for (std::size_t r = 0; r + 1 < kKinds.size(); ++r)
    if (kKinds[r].kind >= From && kKinds[r].kind < To)
      rows[static_cast<std::size_t>(kKinds[r].kind - From)] = static_cast<std::uint8_t>(r);
  return rows;
}
inline constexpr auto kObjectRows = rowsOf<kObjectsFrom, kObjectsTo>();
inline constexpr auto kBonusRows = rowsOf<kBonusesFrom, kBonusesTo>();

}  // namespace kind_index

// The row of a kind; a number no kind has gets the last, plain row.
constexpr const KindRow& kindRow(int k) {
  using namespace kind_index;
  if (k >= kObjectsFrom && k < kObjectsTo)
    return kKinds[kObjectRows[static_cast<std::size_t>(k - kObjectsFrom)]];
  if (k >= kBonusesFrom && k < kBonusesTo)
    return kKinds[kBonusRows[static_cast<std::size_t>(k - kBonusesFrom)]];
  return kKinds.back();
}

// A new kind numbered outside both ranges would read as unknown.
constexpr bool everyKindHasItsRow() {
  for (std::size_t r = 0; r + 1 < kKinds.size(); ++r)
    if (&kindRow(kKinds[r].kind) != &kKinds[r]) return false;
  return true;
}
static_assert(everyKindHasItsRow(), "a kind's number is outside the ranges kindRow indexes");
// Every number from kind::kFirstBonus up is collected, not fought.
constexpr bool isBonusKind(int k) { return k >= kind::kFirstBonus; }

// What the enemies fire: each strip of five frames is a picture series of
// its own, named after the object (ObjektN) that fires it. The homing ship's
// and the eight-way gun's shots borrow the player's strips.
struct EnemyShotRow {
  int sprite = 0;  // frame 0; frames 1..4 follow
  int object = 0;  // N in ObjektFeuerN; 0 for a borrowed player strip
  const char* name = "";
};
inline constexpr std::array<EnemyShotRow, 6> kEnemyShots{{
    {.sprite = sprite::kGunShot, .object = 2, .name = "shot_gun"},
    {.sprite = sprite::kTwinGunShot, .object = 3, .name = "shot_twin"},
    {.sprite = sprite::kShrapnel, .object = 6, .name = "shrapnel"},
    {.sprite = sprite::kRingShot, .object = 11, .name = "shot_ring"},
    {.sprite = sprite::kHomingShipShot, .name = "shot_homingship"},
    {.sprite = sprite::kEightWayShot, .name = "shot_eightway"},
}};

// What a lane of the level script (or the menu background) gives a new
// object. A spread of 0 means the value is fixed and no random number is drawn
// for it, so the generator advances exactly as often as the row has random
// terms.
struct LaneSpawn {
  int kind = 0, kindSpread = 0;
  int size = 0, sizeSpread = 0;
  int energy = 0;
  int velocity = 0, velocitySpread = 0;
  int heading = 180, headingSpread = 0;
  int rotation = 0, rotationSpread = 0;
  int spin = 0, spinSpread = 0;
  int wobble = 0;
  int scoreValue = 0;
};

// Lanes 9 to 22 in lane order: the two asteroid lanes differ only in how
// widely their rocks spread out.
inline constexpr std::array<LaneSpawn, 14> kLaneSpawns{{
    {.kind = kind::kAsteroid,
     .kindSpread = 1,
     .size = 32,
     .sizeSpread = 16,
     .energy = 6,
     .velocity = 10,
     .velocitySpread = 40,
     .rotationSpread = 359,
     .spinSpread = 5,
     .scoreValue = 2},  // lane 9
    {.kind = kind::kAsteroid,
     .kindSpread = 1,
     .size = 32,
     .sizeSpread = 16,
     .energy = 6,
     .velocity = 10,
     .velocitySpread = 30,
     .heading = 160,
     .headingSpread = 40,
     .rotationSpread = 359,
     .spinSpread = 5,
     .scoreValue = 2},  // lane 10
    {.kind = kind::kSingleGun,
     .size = 48,
     .energy = 8,
     .velocity = 10,
     .velocitySpread = 10,
     .rotation = 180,
     .wobble = 20,
     .scoreValue = 4},  // lane 11
    {.kind = kind::kTwinGun,
     .size = 48,
     .energy = 10,
     .velocity = 10,
     .velocitySpread = 10,
     .rotation = 180,
     .wobble = 40,
     .scoreValue = 6},  // lane 12
    {.kind = kind::kEightWayGun,
     .size = 32,
     .energy = 12,
     .velocity = 10,
     .velocitySpread = 10,
     .rotationSpread = 359,
     .spin = 3,
     .scoreValue = 10},  // lane 13
    {.kind = kind::kAimer,
     .size = 48,
     .energy = 8,
     .velocity = 10,
     .velocitySpread = 20,
     .heading = 160,
     .headingSpread = 40,
     .rotation = 180,
     .wobble = 100,
     .scoreValue = 10},  // lane 14
    {.kind = kind::kMine,
     .size = 32,
     .sizeSpread = 48,
     .energy = 1,
     .velocity = 10,
     .velocitySpread = 20,
     .rotationSpread = 359,
     .spinSpread = 5,
     .scoreValue = 4},  // lane 15
    {.kind = kind::kHomingMine,
     .size = 24,
     .energy = 14,
     .velocity = 10,
     .velocitySpread = 30,
     .rotationSpread = 359,
     .spin = 5,
     .spinSpread = 5,
     .scoreValue = 12},  // lane 16
    {.kind = kind::kHomingShip,
     .size = 32,
     .energy = 16,
     .velocity = 20,
     .velocitySpread = 30,
     .rotation = 180,
     .scoreValue = 15},  // lane 17
    {.kind = kind::kDodger,
     .size = 48,
     .energy = 16,
     .velocity = 20,
     .velocitySpread = 30,
     .rotation = 180,
     .scoreValue = 15},  // lane 18
    {.kind = kind::kCarrier,
     .size = 128,
     .energy = 64,
     .velocity = 10,
     .velocitySpread = 10,
     .heading = 160,
     .headingSpread = 40,
     .rotationSpread = 359,
     .spin = -2,
     .spinSpread = 4,
     .scoreValue = 20},  // lane 19
    {.kind = kind::kFanShooter,
     .size = 32,
     .energy = 20,
     .velocity = 20,
     .velocitySpread = 30,
     .rotation = 180,
     .scoreValue = 18},  // lane 20
    {.kind = kind::kSphere,
     .size = 64,
     .energy = 60,
     .velocity = 20,
     .velocitySpread = 5,
     .heading = 175,
     .headingSpread = 10,
     .rotationSpread = 359,
     .scoreValue = 20},  // lane 21
    {.kind = kind::kLargeAsteroid,
     .size = 54,
     .energy = 24,
     .velocity = 20,
     .velocitySpread = 5,
     .heading = 160,
     .headingSpread = 40,
     .rotationSpread = 359,
     .spin = 2,
     .spinSpread = 8,
     .scoreValue = 12},  // lane 22
}};
constexpr const LaneSpawn& laneSpawn(int lane) {
  return kLaneSpawns[static_cast<std::size_t>(lane - 9)];
}
// Behind the menu the spheres come in wider and turn a little.
inline constexpr LaneSpawn kMenuSphereSpawn{.kind = kind::kSphere,
                                            .size = 64,
                                            .energy = 60,
                                            .velocity = 20,
                                            .velocitySpread = 10,
                                            .heading = 160,
                                            .headingSpread = 40,
                                            .rotationSpread = 359,
                                            .spin = -1,
                                            .spinSpread = 2,
                                            .scoreValue = 20};
