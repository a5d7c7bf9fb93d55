#include "journey/flight.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/game_state.h"
#include "core/ids.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "shell/frame.h"
#include "shell/startup.h"
#include "world/level.h"

namespace journey {

namespace {

constexpr float kDeg = 0.017453292f;
constexpr float kContact = 24.0f;

const char* const kCauseNames[] = {
    "none",      "asteroid",    "single_gun",    "twin_gun",        "eight_way_gun",
    "aimer",     "mine",        "homing_mine",   "homing_ship",     "dodger",
    "carrier",   "fan_shooter", "sphere",        "large_asteroid",  "small_asteroid",
    "shot_gun",  "shot_twin",   "shot_eightway", "shot_homingship", "shot_fan",
    "shot_ring", "shrapnel",    "unknown"};
static_assert(sizeof(kCauseNames) / sizeof(kCauseNames[0]) == static_cast<int>(Cause::Count));

Cause causeOfKind(int k) {
  switch (k) {
    case kind::kAsteroid:
    case kind::kAsteroidB:
      return Cause::Asteroid;
    case kind::kSingleGun:
      return Cause::SingleGun;
    case kind::kTwinGun:
      return Cause::TwinGun;
    case kind::kEightWayGun:
      return Cause::EightWayGun;
    case kind::kAimer:
      return Cause::Aimer;
    case kind::kMine:
      return Cause::Mine;
    case kind::kHomingMine:
      return Cause::HomingMine;
    case kind::kHomingShip:
      return Cause::HomingShip;
    case kind::kDodger:
      return Cause::Dodger;
    case kind::kCarrier:
      return Cause::Carrier;
    case kind::kFanShooter:
      return Cause::FanShooter;
    case kind::kSphere:
      return Cause::Sphere;
    case kind::kLargeAsteroid:
      return Cause::LargeAsteroid;
    case kind::kSmallAsteroid:
      return Cause::SmallAsteroid;
    default:
      return Cause::Unknown;
  }
}

Cause causeOfShot(int base, float power) {
  switch (base) {
    case sprite::kGunShot:
      return Cause::ShotGun;
    case sprite::kTwinGunShot:
      return Cause::ShotTwin;
    case sprite::kEightWayShot:
      return Cause::ShotEightWay;
    case sprite::kHomingShipShot:
      return Cause::ShotHomingShip;
    case sprite::kRingShot:
      return power > 1 ? Cause::ShotRing : Cause::ShotFan;
    case sprite::kShrapnel:
      return Cause::Shrapnel;
    default:
      return Cause::Unknown;
  }
}

bool inContactBox(float x, float y, const GameState& g, float slack) {
  return std::fabs(x - static_cast<float>(g.cursorX)) < kContact + slack &&
         std::fabs(y - static_cast<float>(g.cursorY)) < kContact + slack;
}

// The game does not say what hit the ship, so it is read from what the
// contact left behind: a rammed object starts dying inside the contact box
// in that frame; a shot that touched is removed, but the trail piece it
// dropped in the same frame stays one step behind where it was.
Cause findHitIn(const GameState& g, int lost) {
  for (const WorldObject& o : g.objectList) {
    if (o.alpha != kDying || o.kind >= kind::kFirstBonus) continue;
    if ((o.size > 18) != (lost == 20)) continue;
    float wy = o.y + std::sin((static_cast<float>(g.spinAngle) + o.y) * kDeg) *
                         static_cast<float>(o.wobble);
    if (inContactBox(o.x, wy, g, 0)) return causeOfKind(o.kind);
  }
  Cause best = Cause::Unknown;
  float bestDist = 1e30f;
  for (const Shot& s : g.shotList) {
    if (s.hostile != 1 || s.age != 1 || s.sprite % 10 != 1) continue;
    float hx = s.x + std::cos(s.heading * kDeg) * s.velocity;
    float hy = s.y + std::sin(s.heading * kDeg) * s.velocity;
    if (!inContactBox(hx, hy, g, 1.5f)) continue;
    bool stillFlying = false;
    for (const Shot& f : g.shotList)
      if (f.age == 0 && f.hostile == 1 && std::fabs(f.x - hx) < 1.5f && std::fabs(f.y - hy) < 1.5f)
        stillFlying = true;
    if (stillFlying) continue;
    float dx = hx - static_cast<float>(g.cursorX), dy = hy - static_cast<float>(g.cursorY);
    float d = dx * dx + dy * dy;
    if (d < bestDist) {
      bestDist = d;
      best = causeOfShot(s.sprite - 1, s.power);
    }
  }
  if (best != Cause::Unknown) return best;
  // A burst that lands on the ship hits before its shots ever move.
  for (const WorldObject& o : g.objectList) {
    if (o.alpha != kDying) continue;
    float reach = o.size + 2 + kContact + 2;
    if (std::fabs(o.x - static_cast<float>(g.cursorX)) > reach ||
        std::fabs(o.y - static_cast<float>(g.cursorY)) > reach)
      continue;
    if (o.kind == kind::kMine) return Cause::Shrapnel;
    if (o.kind == kind::kSphere) return Cause::ShotRing;
  }
  return Cause::Unknown;
}

bool fires(int k) {
  switch (k) {
    case kind::kSingleGun:
    case kind::kTwinGun:
    case kind::kEightWayGun:
    case kind::kAimer:
    case kind::kHomingShip:
    case kind::kDodger:
    case kind::kFanShooter:
      return true;
    default:
      return false;
  }
}

int shootersOnScreen(const GameState& g) {
  int n = 0;
  for (const WorldObject& o : g.objectList)
    if (o.alpha == kIntact && fires(o.kind) && o.x >= 0 && o.x <= static_cast<float>(g.screenW))
      ++n;
  return n;
}

}  // namespace

Cause causeOfHit(const GameState& g, int weaponLost) { return findHitIn(g, weaponLost); }

const char* causeName(Cause c) { return kCauseNames[static_cast<int>(c)]; }

Cause causeFromName(const std::string& name) {
  for (int i = 0; i < static_cast<int>(Cause::Count); ++i)
    if (name == kCauseNames[i]) return static_cast<Cause>(i);
  return Cause::Unknown;
}

int levelsFinished(int startLevel, int km, bool finishedJourney) {
  int done = 0;
  for (int level = startLevel; level <= 4; ++level)
    if (km >= kLevelFirstColumn[level]) ++done;
  if (finishedJourney) done = 6 - startLevel;
  return done;
}

FlightResult fly(const Lanes& lanes, const FlightPlan& plan) {
  headless::reset();
  headless::setLogging(false);

  GameState g;
  g.framesPerKm = plan.framesPerKm;
  g.actionOdds = plan.actionOdds;
  g.particleDensity = plan.particleDensity;
  g.soundOn = 1;
  g.startLevel = plan.startLevel;
  setInitialState(g);
  for (int lane = 1; lane <= kLanes; ++lane) g.levelLanes[lane] = lanes[lane];
  // Where the pointer rests when the player clicks "NEUES SPIEL".
  g.cursorX = 160;
  g.cursorY = 384;
  g.menuCode = 11;
  platform::seedRandom(plan.seed);
  startAtLevel(g, plan.startLevel);
  g.inGame = 1;
  g.objectList.clear();
  g.shotList.clear();
  g.starList.clear();
  g.particleList.clear();

  Autopilot pilot(plan.skill);
  FlightResult r;
  r.plan = plan;
  Cause lastHit = Cause::None;
  double shooterFrames = 0;
  int stopKm = plan.stopAfterLevel >= 1 && plan.stopAfterLevel <= 4
                   ? kLevelFirstColumn[plan.stopAfterLevel]
                   : 1 << 30;
  while (g.gameOverPhase == 0 && r.frames < kMaxFrames && g.km < stopKm) {
    headless::queueInput(pilot.decide(g));
    int weapon = g.weapon;
    runFrame(g);
    ++r.frames;
    if (g.weapon < weapon) lastHit = causeOfHit(g, weapon - g.weapon);
    int shooters = shootersOnScreen(g);
    r.shootersPeak = std::max(r.shootersPeak, shooters);
    shooterFrames += shooters;
    if (g.weapon > weapon) {
      ++r.weaponBonuses;
      if (r.firstWeaponBonusKm == 0) r.firstWeaponBonusKm = g.km;
    }
  }
  r.shootersMean = r.frames > 0 ? static_cast<float>(shooterFrames / r.frames) : 0.0f;
  r.kmReached = g.km;
  r.score = g.points;
  r.finishedJourney = g.gameOverPhase != 0 && g.weapon >= 1;
  r.levelsFinished = levelsFinished(plan.startLevel, g.km, r.finishedJourney);
  r.deathCause = g.gameOverPhase != 0 && g.weapon < 1 ? lastHit : Cause::None;
  return r;
}

}  // namespace journey
