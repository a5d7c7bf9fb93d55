// What makes each kind of world object different, one row per kind: its
// picture, the sparks it sheds while it fades, how hard it turns after the
// ship, what it fires, what its death leaves behind, the size, energy, score
// and course it comes in with, what it sends out, what ramming it costs, and
// for a bonus what it gives and the letter it goes by. The world, the
// catalogue, the autopilot, the level tools and the asset generator all read
// this table, so a new kind is one row here plus its art.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/file_names.h"
#include "core/ids.h"
#include "core/records.h"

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

// What touching a bonus does for the ship.
enum class BonusEffect {
  None,
  Shield,    // absorbs the next hit
  Weapon,    // one weapon level more, up to the top level
  Points,    // a handful of points
  RingBomb,  // arms the ring shot
  Card,      // one more shot a volley or one more volley, by the face it shows
};
inline constexpr int kPointsBonusValue = 20;
// The card raises shots per volley and volleys per cycle up to these.
inline constexpr int kCardTopSpread = 4;
inline constexpr int kCardTopRate = 4;

// How a new object of a kind comes in: its size, energy and score, and how
// it flies and turns. A spread of 0 means the value is fixed and no random
// number is drawn for it, so the generator advances exactly as often as the
// template has random terms.
struct SpawnTemplate {
  int size = 0, sizeSpread = 0;
  int energy = 0;
  int velocity = 0, velocitySpread = 0;
  int heading = 180, headingSpread = 0;
  int rotation = 0, rotationSpread = 0;
  int spin = 0, spinSpread = 0;
  int wobble = 0;
  int scoreValue = 0;
};

// What a kind sends out of itself during its life: the ship a carrier
// launches, the chip a large asteroid throws. Both are smaller and weaker
// than their kind's own spawn, so they carry a template of their own.
struct Offspring {
  int kind = 0;
  SpawnTemplate spawn{};
};

// What ramming the ship costs it: a body bigger than a small rock takes a
// hit's worth off the weapon value, a small rock (or anything shrunk to its
// size) half as much.
inline constexpr int kRamDamage = 20;
inline constexpr int kSmallRamDamage = 10;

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
  bool launches = false;  // sends out its offspring twice a turn
  bool bonus = false;     // collected by touching, never fought
  SpawnTemplate spawn{};  // how the level script and the menu bring it in
  Offspring offspring{};  // what it launches or throws
  // How the pieces of a split fly apart; their size, energy and score follow
  // from what is split.
  SpawnTemplate pieces{};
  int contactDamage = kRamDamage;  // what ramming it costs the ship at full size
  BonusEffect effect = BonusEffect::None;
  char laneLetter = 0;  // a bonus: the letter the level script calls it by, and its picture shows
};

// A rock at or below this size is a small one: ramming it costs the ship
// kSmallRamDamage, and a large asteroid that shrinks to it stops splitting.
inline constexpr float kSmallRockSize = 18.0f;

// Every bonus comes in alike, drifting straight left with its letter turning.
inline constexpr SpawnTemplate kBonusSpawn{
    .size = 32, .energy = 1, .velocity = 30, .rotationSpread = 359, .spin = 10};

// The two asteroid pictures are one rock.
inline constexpr SpawnTemplate kAsteroidSpawn{.size = 32,
                                              .sizeSpread = 16,
                                              .energy = 6,
                                              .velocity = 10,
                                              .velocitySpread = 40,
                                              .rotationSpread = 359,
                                              .spinSpread = 5,
                                              .scoreValue = 2};

inline constexpr std::array<KindRow, 21> kKinds{{
    {.kind = kind::kAsteroid,
     .name = "asteroid",
     .picture = file::kAsteroidPicture,
     .debris = sprite::kOrangeSparks,
     .spawn = kAsteroidSpawn},
    {.kind = kind::kAsteroidB,
     .name = "asteroid",
     .picture = file::kAsteroidBPicture,
     .debris = sprite::kOrangeSparks,
     .spawn = kAsteroidSpawn},
    {.kind = kind::kSingleGun,
     .name = "single_gun",
     .picture = file::kSingleGunPicture,
     .debris = sprite::kRedSparks,
     .fire = FirePattern::Ahead,
     .shot = sprite::kGunShot,
     .fireOdds = 100,
     .shotPower = 2,
     .fireClip = clip::kGunFire,
     .spawn = {.size = 48,
               .energy = 8,
               .velocity = 10,
               .velocitySpread = 10,
               .rotation = 180,
               .wobble = 20,
               .scoreValue = 4}},
    {.kind = kind::kTwinGun,
     .name = "twin_gun",
     .picture = file::kTwinGunPicture,
     .debris = sprite::kRedSparks,
     .fire = FirePattern::Twin,
     .shot = sprite::kTwinGunShot,
     .fireOdds = 200,
     .shotPower = 3,
     .fireClip = clip::kTwinGunFire,
     .spawn = {.size = 48,
               .energy = 10,
               .velocity = 10,
               .velocitySpread = 10,
               .rotation = 180,
               .wobble = 40,
               .scoreValue = 6}},
    {.kind = kind::kEightWayGun,
     .name = "eight_way_gun",
     .picture = file::kEightWayGunPicture,
     .debris = sprite::kBlueSparks,
     .fire = FirePattern::EightWay,
     .shot = sprite::kEightWayShot,
     .fireOdds = 400,
     .shotPower = 6,
     .fireClip = clip::kEightWayGun,
     .spawn = {.size = 32,
               .energy = 12,
               .velocity = 10,
               .velocitySpread = 10,
               .rotationSpread = 359,
               .spin = 3,
               .scoreValue = 10}},
    {.kind = kind::kAimer,
     .name = "aimer",
     .picture = file::kAimerPicture,
     .debris = sprite::kBlueSparks,
     .fire = FirePattern::AtShip,
     .shot = sprite::kGunShot,
     .fireOdds = 200,
     .shotPower = 2,
     .fireClip = clip::kGunFire,
     .spawn = {.size = 48,
               .energy = 8,
               .velocity = 10,
               .velocitySpread = 20,
               .heading = 160,
               .headingSpread = 40,
               .rotation = 180,
               .wobble = 100,
               .scoreValue = 10}},
    // The mine bursts into shrapnel instead of shedding sparks.
    {.kind = kind::kMine,
     .name = "mine",
     .picture = file::kMinePicture,
     .death = DeathEffect::Shrapnel,
     .spawn = {.size = 32,
               .sizeSpread = 48,
               .energy = 1,
               .velocity = 10,
               .velocitySpread = 20,
               .rotationSpread = 359,
               .spinSpread = 5,
               .scoreValue = 4}},
    {.kind = kind::kHomingMine,
     .name = "homing_mine",
     .picture = file::kHomingMinePicture,
     .debris = sprite::kVioletSparks,
     .turnRate = 1.0f,
     .spawn = {.size = 24,
               .energy = 14,
               .velocity = 10,
               .velocitySpread = 30,
               .rotationSpread = 359,
               .spin = 5,
               .spinSpread = 5,
               .scoreValue = 12}},
    {.kind = kind::kHomingShip,
     .name = "homing_ship",
     .picture = file::kHomingShipPicture,
     .debris = sprite::kVioletSparks,
     .turnRate = 2.0f,
     .fire = FirePattern::AlongCourse,
     .shot = sprite::kHomingShipShot,
     .fireOdds = 100,
     .shotPower = 1,
     .fireClip = clip::kGunFire,
     .spawn = {.size = 32,
               .energy = 16,
               .velocity = 20,
               .velocitySpread = 30,
               .rotation = 180,
               .scoreValue = 15}},
    {.kind = kind::kDodger,
     .name = "dodger",
     .picture = file::kDodgerPicture,
     .debris = sprite::kRedSparks,
     .fire = FirePattern::Twin,
     .shot = sprite::kTwinGunShot,
     .fireOdds = 200,
     .shotPower = 3,
     .fireClip = clip::kTwinGunFire,
     .dodges = true,
     .spawn = {.size = 48,
               .energy = 16,
               .velocity = 20,
               .velocitySpread = 30,
               .rotation = 180,
               .scoreValue = 15}},
    {.kind = kind::kCarrier,
     .name = "carrier",
     .picture = file::kCarrierPicture,
     .debris = sprite::kRedSparks,
     .launches = true,
     .spawn = {.size = 128,
               .energy = 64,
               .velocity = 10,
               .velocitySpread = 10,
               .heading = 160,
               .headingSpread = 40,
               .rotationSpread = 359,
               .spin = -2,
               .spinSpread = 4,
               .scoreValue = 20},
     .offspring = {.kind = kind::kHomingShip,
                   .spawn = {.size = 24,
                             .energy = 8,
                             .velocity = 20,
                             .velocitySpread = 30,
                             .heading = 0,
                             .headingSpread = 359,
                             .rotation = 180,
                             .scoreValue = 10}}},
    {.kind = kind::kFanShooter,
     .name = "fan_shooter",
     .picture = file::kFanShooterPicture,
     .debris = sprite::kBlueSparks,
     .turnRate = 2.0f,
     .fire = FirePattern::Fan,
     .shot = sprite::kRingShot,
     .fireOdds = 300,
     .shotPower = 1,
     .fireClip = clip::kGunFire,
     .spawn = {.size = 32,
               .energy = 20,
               .velocity = 20,
               .velocitySpread = 30,
               .rotation = 180,
               .scoreValue = 18}},
    {.kind = kind::kSphere,
     .name = "sphere",
     .picture = file::kSpherePicture,
     .debris = sprite::kRedSparks,
     .death = DeathEffect::RingBurst,
     .spawn = {.size = 64,
               .energy = 60,
               .velocity = 20,
               .velocitySpread = 5,
               .heading = 175,
               .headingSpread = 10,
               .rotationSpread = 359,
               .scoreValue = 20}},
    // Sheds asteroid dust like the small ones, so it does not vanish silently.
    {.kind = kind::kLargeAsteroid,
     .name = "large_asteroid",
     .picture = file::kLargeAsteroidPicture,
     .debris = sprite::kOrangeSparks,
     .fire = FirePattern::Chips,
     .fireOdds = 300,
     .death = DeathEffect::Split,
     .spawn = {.size = 54,
               .energy = 24,
               .velocity = 20,
               .velocitySpread = 5,
               .heading = 160,
               .headingSpread = 40,
               .rotationSpread = 359,
               .spin = 2,
               .spinSpread = 8,
               .scoreValue = 12},
     .offspring = {.kind = kind::kSmallAsteroid,
                   .spawn = {.size = 18,
                             .energy = 6,
                             .velocity = 40,
                             .velocitySpread = 10,
                             .heading = 0,
                             .rotationSpread = 359,
                             .spin = 2,
                             .spinSpread = 8,
                             .scoreValue = 2}},
     .pieces = {.velocity = 20,
                .velocitySpread = 10,
                .heading = 0,
                .headingSpread = 359,
                .rotationSpread = 359,
                .spin = 2,
                .spinSpread = 8}},
    {.kind = kind::kSmallAsteroid,
     .name = "small_asteroid",
     .picture = file::kSmallAsteroidPicture,
     .debris = sprite::kVioletSparks},
    // Bonuses just fade.
    {.kind = kind::kShieldBonus,
     .name = "shield_bonus",
     .picture = file::kShieldBonusPicture,
     .bonus = true,
     .spawn = kBonusSpawn,
     .contactDamage = 0,
     .effect = BonusEffect::Shield,
     .laneLetter = 'S'},
    {.kind = kind::kWeaponBonus,
     .name = "weapon_bonus",
     .picture = file::kWeaponBonusPicture,
     .bonus = true,
     .spawn = kBonusSpawn,
     .contactDamage = 0,
     .effect = BonusEffect::Weapon,
     .laneLetter = 'F'},
    {.kind = kind::kPointsBonus,
     .name = "points_bonus",
     .picture = file::kPointsBonusPicture,
     .bonus = true,
     .spawn = kBonusSpawn,
     .contactDamage = 0,
     .effect = BonusEffect::Points,
     .laneLetter = 'G'},
    {.kind = kind::kRingBombBonus,
     .name = "ring_bomb_bonus",
     .picture = file::kRingBombBonusPicture,
     .bonus = true,
     .spawn = kBonusSpawn,
     .contactDamage = 0,
     .effect = BonusEffect::RingBomb,
     .laneLetter = 'C'},
    // The card's two faces are pictures of their own (sprite::kCardRateFace and
    // kCardSpreadFace); the kind itself has none.
    {.kind = kind::kCardBonus,
     .name = "card_bonus",
     .bonus = true,
     .spawn = kBonusSpawn,
     .contactDamage = 0,
     .effect = BonusEffect::Card,
     .laneLetter = 'O'},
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

// Every hostile shot, fired or burst, flies at this speed.
inline constexpr int kHostileShotVelocity = 8;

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

// What touching the ship costs it: nothing for a bonus, the kind's ram
// damage for anything bigger than a small rock, the small one's otherwise.
// Size decides, not kind: whatever is down to a small rock's size hits like one.
constexpr int contactDamage(const WorldObject& o) {
  if (isBonusKind(o.kind)) return 0;
  return o.size > kSmallRockSize ? kindRow(o.kind).contactDamage : kSmallRamDamage;
}

// The table is read by number and by letter; these hold it together.
namespace kind_check {

// A bonus has a letter, an effect and costs nothing to touch; nothing else
// has any of these. No two bonuses share a letter.
constexpr bool bonusRowsAgree() {
  for (const KindRow& r : kKinds) {
    bool looksLikeBonus = r.laneLetter != 0 || r.effect != BonusEffect::None ||
                          r.contactDamage == 0 || isBonusKind(r.kind);
    if (r.kind != 0 && looksLikeBonus != r.bonus) return false;
    if (r.bonus && (r.laneLetter == 0 || r.effect == BonusEffect::None || r.contactDamage != 0))
      return false;
    for (const KindRow& other : kKinds)
      if (&other != &r && r.laneLetter != 0 && other.laneLetter == r.laneLetter) return false;
  }
  return true;
}

}  // namespace kind_check
static_assert(kind_check::bonusRowsAgree(), "a bonus row lacks its letter or effect, or shares it");
