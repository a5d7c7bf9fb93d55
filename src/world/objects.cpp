#include "world/objects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <span>
#include <vector>

#include "core/game_rules.h"
#include "core/game_state.h"
#include "core/ids.h"
#include "core/kinds.h"
#include "core/rules.h"
#include "core/spawn.h"
#include "platform/platform.h"

namespace {

// A saved game or a config file can ask for absurd debris counts; past this
// many particles per object and frame nothing more can be seen anyway.
constexpr int kMaxDebrisPerFrame = 4096;

float sinDeg(const GameState& g, float a) { return std::sin(a * g.degToRad); }
float cosDeg(const GameState& g, float a) { return std::cos(a * g.degToRad); }

// How far ahead of its centre a gun's shot appears.
constexpr float kMuzzle = 26.0f;

// A shot of the kind's own, fired along `heading`.
void fire(GameState& g, const KindRow& r, float x, float y, float heading) {
  AddShot(g, r.shot, roundi(x), roundi(y), kHostileShotVelocity, roundi(heading), 0, kShotFadeEnd,
          r.shotPower, 1);
  playSound(g, r.fireClip);
}

// One draw of the kind's odds: true one time in fireOdds + 1.
bool fires(const KindRow& r) { return R(r.fireOdds) == 0; }

// Direction from the object to the ship folded to the left half-plane, as
// the aimer and the large asteroid use it: atan of the slope plus 180.
float aimAngle(const GameState& g, const WorldObject& o) {
  float slope = (static_cast<float>(g.cursorY) - o.y) / (static_cast<float>(g.cursorX) - o.x);
  return std::atan(slope) / g.degToRad + 180.0f;
}

void launch(GameState& g, const WorldObject& carrier) {
  const Offspring& ship = kindRow(carrier.kind).offspring;
  // Visited next in this pass, so the new ship already moves off the carrier.
  g.objectList.addVisitNext(
      newObject(ship.spawn, ship.kind, ship.spawn.size, roundi(carrier.x), roundi(carrier.y)));
}

// Where the player's flying shots are. Nothing in the object pass adds a
// player shot or moves one, so one look at the shot list per frame serves
// every dodger in it, however many hostile shots fly around.
struct PlayerShots {
  bool gathered = false;
  std::vector<Shot> flying;
  const std::vector<Shot>& of(const GameState& g) {
    if (!gathered) {
      for (const Shot& s : g.shotList)
        if (s.age == 0 && s.hostile == 0) flying.push_back(s);
      gathered = true;
    }
    return flying;
  }
};

void dodge(const GameState& g, WorldObject& o, PlayerShots& shots) {
  int sum = 0;
  for (const Shot& s : shots.of(g)) {
    if (o.x - 200 < s.x && s.x < o.x && o.y - 50 < s.y && s.y < o.y + 50)
      sum += s.y <= o.y ? 1 : -1;
  }
  if (sum > 0) o.y += 3;
  if (sum < 0) o.y -= 3;
}

// The fire steps, one per pattern. Each draws R(fireOdds) once per barrel
// and frame, whether or not the shot then goes off.

void fireAhead(GameState& g, const KindRow& r, const WorldObject& o) {
  if (fires(r)) fire(g, r, o.x - kMuzzle, wobbleY(g, o), 180);
}

void fireTwin(GameState& g, const KindRow& r, const WorldObject& o) {
  for (float dy : {-16.0f, 16.0f})
    if (fires(r)) fire(g, r, o.x - kMuzzle, wobbleY(g, o) + dy, 180);
}

void fireEightWay(GameState& g, const KindRow& r, const WorldObject& o) {
  struct Barrel {
    int heading, dx, dy;
  };
  static constexpr Barrel kBarrels[8] = {{0, 20, 0},     {45, 16, 16},  {90, 0, 20},
                                         {135, -16, 16}, {180, -20, 0}, {225, -16, -16},
                                         {270, 0, -20},  {315, 16, -16}};
  for (const Barrel& b : kBarrels)
    if (fires(r))
      fire(g, r, o.x + static_cast<float>(b.dx), wobbleY(g, o) + static_cast<float>(b.dy),
           static_cast<float>(b.heading));
}

void fireAtShip(GameState& g, const KindRow& r, const WorldObject& o) {
  // Only at a ship to the left: the folded aim would point away otherwise.
  if (fires(r) && g.cursorX < roundi(o.x)) {
    float a = aimAngle(g, o);
    fire(g, r, o.x + cosDeg(g, a) * kMuzzle, wobbleY(g, o) + sinDeg(g, a) * kMuzzle, a);
  }
}

// These kinds face where they fly and fire from their nose, on their plain y.
void fireAlongCourse(GameState& g, const KindRow& r, WorldObject& o, std::span<const float> turns) {
  o.rotation = o.heading;
  if (!fires(r)) return;
  float x = o.x + cosDeg(g, o.heading) * kMuzzle;
  float y = o.y + sinDeg(g, o.heading) * kMuzzle;
  for (float turn : turns) fire(g, r, x, y, o.heading + turn);
}

// A large asteroid throws a chip at the ship and is the smaller for it.
void shedChip(GameState& g, const KindRow& r, WorldObject& o) {
  if (!fires(r)) return;
  // With the ship right on the asteroid there is no direction to flee
  // from; the small one then follows the big one's own course.
  bool onTop = static_cast<float>(g.cursorX) == o.x && static_cast<float>(g.cursorY) == o.y;
  float a = onTop ? o.heading : aimAngle(g, o);
  o.size -= 2;
  if (o.size <= kSmallRockSize) o.kind = kind::kSmallAsteroid;
  // The chip flies off along the aim; its other terms are the row's.
  SpawnTemplate chip = r.offspring.spawn;
  chip.heading = roundi(a);
  g.objectList.add(newObject(chip, r.offspring.kind, chip.size, roundi(o.x), roundi(o.y)));
}

void fireWeapons(GameState& g, WorldObject& o) {
  static constexpr float kStraight[] = {0.0f};
  static constexpr float kFan[] = {-10.0f, 0.0f, 10.0f};
  const KindRow& r = kindRow(o.kind);
  switch (r.fire) {
    case FirePattern::None:
      break;
    case FirePattern::Ahead:
      fireAhead(g, r, o);
      break;
    case FirePattern::Twin:
      fireTwin(g, r, o);
      break;
    case FirePattern::EightWay:
      fireEightWay(g, r, o);
      break;
    case FirePattern::AtShip:
      fireAtShip(g, r, o);
      break;
    case FirePattern::AlongCourse:
      fireAlongCourse(g, r, o, kStraight);
      break;
    case FirePattern::Fan:
      fireAlongCourse(g, r, o, kFan);
      break;
    case FirePattern::Chips:
      shedChip(g, r, o);
      break;
  }
}

void shedDebris(GameState& g, const WorldObject& o) {
  int debris = kindRow(o.kind).debris;
  if (debris == 0) return;
  // A density of 30 gives one spark per pixel of size; lower densities thin
  // the sparks out in proportion rather than in steps of 30.
  float wanted = std::floor(static_cast<float>(g.particleDensity) / 30 * o.size);
  int n = wanted >= static_cast<float>(kMaxDebrisPerFrame)
              ? kMaxDebrisPerFrame
              : static_cast<int>(std::max(wanted, 0.f));
  int s = roundi(o.size);
  float left = o.x - o.size / 2;
  float top = wobbleY(g, o) - o.size / 2;
  for (int i = 0; i < n; ++i) {
    int size = 7 + R(13);
    int x = roundi(left + static_cast<float>(R(s)));
    int y = roundi(top + static_cast<float>(R(s)));
    int velocity = R(30);
    int angle = R(359);
    int alpha = 150 + R(100);
    AddParticle(g, debris, size, x, y, velocity, angle, alpha);
  }
}

void home(const GameState& g, WorldObject& o, float turnRate) {
  float dx = static_cast<float>(g.cursorX) - o.x;
  float dy = static_cast<float>(g.cursorY) - o.y;
  // The ship exactly on the object gives no bearing; hold the course.
  if (dx == 0 && dy == 0) return;
  float bearing = std::atan2(dy, dx) / g.degToRad;
  if (bearing < 0) bearing += 360;
  auto b = static_cast<float>(roundi(bearing));
  // A heading far outside one turn (a hand-edited save) would take the
  // root of a negative number; treat the far arc as already reached.
  auto farArc = [](float d) { return std::sqrt(std::max(360 - d, 0.0f)); };
  float d = std::fabs(o.heading - b);
  if (d <= 180 && o.heading < b) o.heading += std::sqrt(d) / 6 * turnRate;
  d = std::fabs(o.heading - b);
  if (d <= 180 && o.heading > b) o.heading -= std::sqrt(d) / 6 * turnRate;
  d = std::fabs(o.heading - b);
  if (d >= 180 && o.heading < b) o.heading -= farArc(d) / 6 * turnRate;
  d = std::fabs(o.heading - b);
  if (d >= 180 && o.heading > b) o.heading += farArc(d) / 6 * turnRate;
}

bool outOfBounds(const GameState& g, const WorldObject& o) {
  return o.alpha < 1 || o.x < -50 || o.x > static_cast<float>(g.screenW + 250) || o.y < -100 ||
         o.y > static_cast<float>(g.screenH + 100);
}

}  // namespace

void updateObjects(GameState& g) {
  PlayerShots playerShots;
  for (Walk<WorldObject> w(g.objectList); WorldObject* o = w.next();) {
    moveObject(g, *o);

    // Twice a turn of the shared rotation phase.
    if (kindRow(o->kind).launches && (g.spinAngle == 0 || g.spinAngle == 180)) launch(g, *o);
    if (kindRow(o->kind).dodges) dodge(g, *o, playerShots);

    if (o->heading < 0) o->heading += 360;
    if (o->heading >= 360) o->heading -= 360;

    if (o->alpha == kIntact) fireWeapons(g, *o);
    if (o->alpha != kIntact && o->alpha > 100) shedDebris(g, *o);

    float turnRate = kindRow(o->kind).turnRate;
    if (turnRate != 0) home(g, *o, turnRate);
    // Saturating, so a hand-edited opacity near the bottom of the range still fades out.
    if (o->alpha < kIntact)
      o->alpha = std::max(o->alpha, std::numeric_limits<int>::min() + 10) - 10;

    if (outOfBounds(g, *o)) {
      w.remove();
      continue;
    }
  }
}

void drawObjects(const GameState& g) {
  for (const WorldObject& o : g.objectList) {
    int s = roundi(o.size);
    float top = wobbleY(g, o);
    if (o.kind == kind::kCardBonus) {
      // The card turns about its vertical axis: its width swings through 0,
      // and the sign says which face is towards the player.
      int w = roundi(sinDeg(g, o.rotation / 4) * o.size);
      int quad = w < 0 ? sprite::kCardRateFace : sprite::kCardSpreadFace;
      int width =
          w == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : std::abs(w);
      platform::zoomQuad(quad, width, s);
      platform::drawQuad(quad, roundi(o.x - o.size / 2 - static_cast<float>(width / 2)),
                         roundi(top), o.alpha);
      continue;
    }
    platform::zoomQuad(o.kind, s, s);
    platform::rotateQuad(o.kind, roundi(o.rotation));
    platform::drawQuad(o.kind, roundi(o.x - o.size / 2), roundi(top - o.size / 2), o.alpha);
  }
}
