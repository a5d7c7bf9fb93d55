#include "world/shots.h"

#include <cmath>

#include "core/game_rules.h"
#include "core/game_state.h"
#include "core/ids.h"
#include "core/kinds.h"
#include "core/rules.h"
#include "core/spawn.h"
#include "platform/platform.h"

namespace {

// A mine from the level script is at most 80 wide, which gives 20 pieces.
// Only a hand-edited save can carry a giant mine; its burst is capped so one
// hit cannot fill memory with shrapnel.
constexpr int kMaxShrapnel = 360;

bool insideSquare(const WorldObject& o, float oy, float x, float y) {
  float half = o.size / 2.0f;
  return o.x - half < x && x < o.x + half && oy - half < y && y < oy + half;
}

// Burst shots start just outside the body they came from, on its plain y.
void addBurstShot(GameState& g, const WorldObject& o, int sprite, int angle, int power) {
  float rad = static_cast<float>(angle) * g.degToRad;
  float reach = o.size + 2.0f;
  AddShot(g, sprite, roundi(o.x + std::cos(rad) * reach), roundi(o.y + std::sin(rad) * reach),
          kHostileShotVelocity, angle, 0, kShotFadeEnd, power, 1);
}

// A piece of shrapnel carries this power and takes as much energy off any
// object it flies into: a mine's burst can set off its neighbours.
constexpr int kShrapnelPower = 2;
// A sphere bursts into a full ring, one shot every 10 degrees.
constexpr int kRingBurstShots = 36, kRingBurstPower = 6;

void burstMine(GameState& g, const WorldObject& mine) {
  float pieces = std::ceil(mine.size / 4.0f);
  int n = pieces > static_cast<float>(kMaxShrapnel) ? kMaxShrapnel : static_cast<int>(pieces);
  for (int i = 0; i < n; ++i) addBurstShot(g, mine, sprite::kShrapnel, R(359), kShrapnelPower);
}

void burstSphere(GameState& g, const WorldObject& sphere) {
  for (int i = 1; i <= kRingBurstShots; ++i)
    addBurstShot(g, sphere, sprite::kRingShot, 360 / kRingBurstShots * i, kRingBurstPower);
}

// Two pieces of two thirds the size; energy and score shrink with them.
void splitAsteroid(GameState& g, const WorldObject& rock) {
  int s = roundi(rock.size / 3.0f * 2.0f);
  SpawnTemplate piece = kindRow(rock.kind).pieces;
  piece.energy = s / 2;
  piece.scoreValue = s / 4;
  const int ownKind = rock.kind, x = roundi(rock.x), y = roundi(rock.y);
  for (int i = 0; i < 2; ++i) {
    WorldObject& half = g.objectList.add(newObject(piece, ownKind, s, x, y));
    if (static_cast<float>(s) <= kSmallRockSize) half.kind = kind::kSmallAsteroid;
  }
}

void destroy(GameState& g, WorldObject& o, float oy) {
  o.alpha = kDying;
  AddPopup(g, o.scoreValue, roundi(o.x - 20.0f), roundi(oy), kDying);
  g.points = wrapAdd(g.points, o.scoreValue);
  playSound(g, clip::kExplosion);
  switch (kindRow(o.kind).death) {
    case DeathEffect::None:
      break;
    case DeathEffect::Shrapnel:
      burstMine(g, o);
      break;
    case DeathEffect::RingBurst:
      burstSphere(g, o);
      break;
    case DeathEffect::Split:
      // A rock already down to the small size only crumbles.
      if (o.size > kSmallRockSize) splitAsteroid(g, o);
      break;
  }
}

// One shot damages every intact object it lies in, not just the first.
bool hitObjects(GameState& g, const Shot& shot) {
  bool shrapnel = shot.sprite == sprite::kShrapnel;
  int damage = shrapnel ? kShrapnelPower : weaponLevel(g.weapon);
  bool hit = false;
  for (Walk<WorldObject> w(g.objectList); WorldObject* o = w.next();) {
    if (o->alpha != kIntact) continue;
    float oy = wobbleY(g, *o);
    if (!insideSquare(*o, oy, shot.x, shot.y)) continue;
    o->energy = wrapAdd(o->energy, -damage);
    hit = true;
    if (o->energy < 1) destroy(g, *o, oy);
  }
  return hit;
}

bool outOfBounds(const GameState& g, const Shot& s) {
  return s.x < -50.0f || s.x > static_cast<float>(g.screenW + 50) || s.y < -50.0f ||
         s.y > static_cast<float>(g.screenH + 50);
}

void fly(GameState& g, Shot& s) {
  const Step d = shotStep(g, s);
  s.y += d.dy;
  s.x += d.dx;
  dropTrailPiece(g, s, d);
}

void hurtShip(GameState& g, int loss) {
  if (g.shield == 1) {
    // The shield takes the blow but gives no grace period.
    g.shield = 0;
    return;
  }
  g.weapon = wrapAdd(g.weapon, -loss);
  g.invulnerability = kGracePeriod;
}

void collectBonus(GameState& g, const WorldObject& o) {
  switch (kindRow(o.kind).effect) {
    case BonusEffect::None:
      break;
    case BonusEffect::Shield:
      g.shield = 1;
      break;
    case BonusEffect::Weapon:
      g.weapon = wrapAdd(g.weapon, kWeaponPerLevel);
      if (g.weapon == g.maxWeapon * kWeaponPerLevel + kWeaponPerLevel)
        g.weapon = g.maxWeapon * kWeaponPerLevel;
      break;
    case BonusEffect::Points:
      g.points = wrapAdd(g.points, kPointsBonusValue);
      break;
    case BonusEffect::RingBomb:
      g.ringBomb = 1;
      break;
    case BonusEffect::Card: {
      // The face is judged on the unrounded width, so a card drawn edge-on
      // from the negative side already counts as the rate face.
      float v = std::sin(o.rotation / 4.0f * g.degToRad) * o.size;
      if (v > 0.0f) {
        if (g.spread < kCardTopSpread) ++g.spread;
      } else if (g.fireRate < kCardTopRate) {
        ++g.fireRate;
        g.fireCounter = 0;  // the repeat test is an equality; keep the counter below the cycle
      }
      break;
    }
  }
}

}  // namespace

void updateShots(GameState& g) {
  for (Walk<Shot> w(g.shotList); Shot* s = w.next();) {
    if (s->age == 0 && (s->hostile == 0 || s->sprite == sprite::kShrapnel)) {
      if (hitObjects(g, *s)) s->age = 1;
    }
    if (outOfBounds(g, *s)) {
      w.remove();
      continue;
    }
    if (s->age == 0) {
      fly(g, *s);
    } else if (s->age >= 1) {
      if (R(1) == 0) {
        s->sprite = wrapAdd(s->sprite, 1);
        s->age = wrapAdd(s->age, 1);
      }
      if (s->age == s->fadeEnd) w.remove();
    }
  }
}

void drawShots(const GameState& g) {
  for (const Shot& s : g.shotList) {
    platform::zoomQuad(s.sprite, 16, 16);
    platform::rotateQuad(s.sprite, roundi(s.heading));
    platform::drawQuad(s.sprite, roundi(s.x - 8.0f), roundi(s.y - 8.0f), 255);
  }
}

void checkShipContacts(GameState& g) {
  for (WorldObject& o : g.objectList) {
    if (o.alpha != kIntact || g.invulnerability != 0 || !touchesShip(g, o.x, wobbleY(g, o)))
      continue;
    o.alpha = kDying;
    if (!isBonusKind(o.kind)) hurtShip(g, contactDamage(o));
    if (g.weapon < 1) endGame(g);
    collectBonus(g, o);
  }

  for (Walk<Shot> w(g.shotList); Shot* s = w.next();) {
    if (isLiveHostileShot(*s) && g.invulnerability == 0 && touchesShip(g, s->x, s->y)) {
      hurtShip(g, kShotDamage);
      w.remove();
    }
    if (g.weapon < 1) endGame(g);
  }
}
