#include "journey/flight.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/game_rules.h"
#include "core/game_state.h"
#include "core/ids.h"
#include "core/kinds.h"
#include "core/level_layout.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "shell/frame.h"
#include "shell/startup.h"
#include "world/new_game.h"

namespace journey {

namespace {

// The fan shooter's fans and the sphere's ring share one picture; the
// statistics keep them apart by power.
constexpr const char* kFanShotName = "shot_fan";
const KindRow& kFanShooterRow = kindRow(kind::kFanShooter);

const char* shotName(int sprite) {
  for (const EnemyShotRow& s : kEnemyShots)
    if (s.sprite == sprite) return s.name;
  return kindRow(0).name;
}

// Every cause by name, in the order the summary lists causes of equal
// count: none, each kind that can be rammed, the shots in the order the
// kinds fire them, what only a death bursts into, unknown.
const std::vector<std::string>& causeNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n{"none"};
    auto add = [&n](const std::string& name) {
      if (std::find(n.begin(), n.end(), name) == n.end()) n.push_back(name);
    };
    for (const KindRow& r : kKinds)
      if (r.kind != 0 && !isBonusKind(r.kind)) add(r.name);
    for (const KindRow& r : kKinds) {
      if (r.shot == 0) continue;
      if (r.shot == kFanShooterRow.shot) add(kFanShotName);
      add(shotName(r.shot));
    }
    for (const EnemyShotRow& s : kEnemyShots) add(s.name);
    add(kindRow(0).name);
    return n;
  }();
  return names;
}

Cause causeOfKind(int k) { return causeFromName(kindRow(k).name); }

Cause causeOfShotPicture(int sprite) { return causeFromName(shotName(sprite)); }

Cause causeOfShot(int base, float power) {
  if (base == kFanShooterRow.shot && power <= static_cast<float>(kFanShooterRow.shotPower))
    return causeFromName(kFanShotName);
  return causeOfShotPicture(base);
}

// The picture of the enemy shot that left this trail piece; 0 when it is
// none.
int enemyShotThatLeft(const Shot& piece) {
  for (const EnemyShotRow& row : kEnemyShots)
    if (isTrailPieceOf(piece, row.sprite)) return row.sprite;
  return 0;
}

// A shot's last step is a guess a little off where it hit, so it is looked
// for in a slightly wider box.
bool nearContactBox(float x, float y, const GameState& g, float slack) {
  return std::fabs(x - static_cast<float>(g.cursorX)) < kContactReach + slack &&
         std::fabs(y - static_cast<float>(g.cursorY)) < kContactReach + slack;
}

// Shedding a chip is no shot.
bool fires(int k) {
  FirePattern fire = kindRow(k).fire;
  return fire != FirePattern::None && fire != FirePattern::Chips;
}

int shootersOnScreen(const GameState& g) {
  int n = 0;
  for (const WorldObject& o : g.objectList)
    if (o.alpha == kIntact && fires(o.kind) && o.x >= 0 && o.x <= static_cast<float>(g.screenW))
      ++n;
  return n;
}

}  // namespace

// The game does not say what hit the ship, so it is read from what the
// contact left behind: a rammed object starts dying inside the contact box
// in that frame; a shot that touched is removed, but the trail piece it
// dropped in the same frame stays one step behind where it was.

Cause causeOfHit(const GameState& g, int weaponLost) {
  for (const WorldObject& o : g.objectList) {
    if (o.alpha != kDying || isBonusKind(o.kind)) continue;
    if (contactDamage(o) != weaponLost) continue;
    if (touchesShip(g, o.x, wobbleY(g, o))) return causeOfKind(o.kind);
  }
  const Cause unknown = causeFromName(kindRow(0).name);
  Cause best = unknown;
  float bestDist = 1e30f;
  for (const Shot& s : g.shotList) {
    const int base = s.hostile == 1 ? enemyShotThatLeft(s) : 0;
    if (base == 0) continue;
    // The trail piece has its shot's heading and pace: one step on from it
    // is where the shot was when it touched.
    const Step step = shotStep(g, s);
    float hx = s.x + step.dx, hy = s.y + step.dy;
    if (!nearContactBox(hx, hy, g, 1.5f)) continue;
    bool stillFlying = false;
    for (const Shot& f : g.shotList)
      if (f.age == 0 && f.hostile == 1 && std::fabs(f.x - hx) < 1.5f && std::fabs(f.y - hy) < 1.5f)
        stillFlying = true;
    if (stillFlying) continue;
    float dx = hx - static_cast<float>(g.cursorX), dy = hy - static_cast<float>(g.cursorY);
    float d = dx * dx + dy * dy;
    if (d < bestDist) {
      bestDist = d;
      best = causeOfShot(base, s.power);
    }
  }
  if (best != unknown) return best;
  // A burst that lands on the ship hits before its shots ever move.
  for (const WorldObject& o : g.objectList) {
    if (o.alpha != kDying) continue;
    float reach = o.size + 2 + kContactReach + 2;
    if (std::fabs(o.x - static_cast<float>(g.cursorX)) > reach ||
        std::fabs(o.y - static_cast<float>(g.cursorY)) > reach)
      continue;
    DeathEffect burst = kindRow(o.kind).death;
    if (burst == DeathEffect::Shrapnel) return causeOfShotPicture(sprite::kShrapnel);
    if (burst == DeathEffect::RingBurst) return causeOfShotPicture(sprite::kRingShot);
  }
  return unknown;
}

const char* causeName(Cause c) {
  const std::vector<std::string>& names = causeNames();
  auto i = static_cast<std::size_t>(c);
  return i < names.size() ? names[i].c_str() : kindRow(0).name;
}

Cause causeFromName(const std::string& name) {
  const std::vector<std::string>& names = causeNames();
  auto it = std::find(names.begin(), names.end(), name);
  if (it == names.end()) it = std::find(names.begin(), names.end(), kindRow(0).name);
  return static_cast<Cause>(it - names.begin());
}

bool restless(int k) {
  const KindRow& row = kindRow(k);
  return !row.bonus && (row.turnRate != 0 || fires(k) || row.launches);
}

int restlessObjects(const GameState& g) {
  int n = 0;
  for (const WorldObject& o : g.objectList)
    if (o.alpha == kIntact && restless(o.kind)) ++n;
  return n;
}

int levelsFinished(int startLevel, int km, bool finishedJourney) {
  int done = 0;
  for (int level = startLevel; level < kLevelCount; ++level)
    if (km >= levelFirstColumn(level + 1)) ++done;
  if (finishedJourney) done = kLevelCount + 1 - startLevel;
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
  for (int lane = 1; lane <= lane::kCount; ++lane) g.levelLanes[lane] = lanes[lane];
  // Where the pointer rests when the player clicks "NEUES SPIEL".
  g.cursorX = 160;
  g.cursorY = 384;
  g.menuCode = menu::kNewGame;
  platform::seedRandom(plan.seed);
  startNewGame(g, plan.startLevel);

  Autopilot pilot(plan.skill, plan.seed);
  FlightResult r;
  r.plan = plan;
  Cause lastHit = Cause::None;
  double shooterFrames = 0;
  int stopKm = plan.stopAfterLevel >= 1 && plan.stopAfterLevel < kLevelCount
                   ? levelFirstColumn(plan.stopAfterLevel + 1)
                   : 1 << 30;
  while (g.mode == Mode::Playing && r.frames < kMaxFrames && g.km < stopKm) {
    headless::queueInput(pilot.decide(g));
    int weapon = g.weapon, shownCard = g.titleCode;
    runFrame(g);
    if (g.titleCode == card::kEnd && shownCard != card::kEnd) {
      r.restlessAtEnd = restlessObjects(g);
      for (const WorldObject& o : g.objectList)
        if (o.alpha == kIntact && restless(o.kind)) r.restlessKind = o.kind;
    }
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
  r.finishedJourney = g.mode == Mode::NameEntry && g.weapon >= 1;
  r.levelsFinished = levelsFinished(plan.startLevel, g.km, r.finishedJourney);
  r.deathCause = g.mode == Mode::NameEntry && g.weapon < 1 ? lastHit : Cause::None;
  return r;
}

}  // namespace journey
