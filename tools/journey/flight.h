// One game flown by the autopilot on the headless machine, from "NEUES
// SPIEL" to the end of the journey or the hit that ends it.
#pragma once

#include <cstdint>
#include <string>

#include "journey/autopilot.h"
#include "journey/level_file.h"

struct GameState;

namespace journey {

struct FlightPlan {
  int startLevel = 1;
  int actionOdds = 20;  // 30 EINFACH, 20 MITTEL, 14 SCHWER
  Skill skill = Skill::Expert;
  std::uint32_t seed = 1;
  int framesPerKm = 100;
  int particleDensity = 10;
  // Stop once this level is finished (0: fly on to the end).
  int stopAfterLevel = 0;
};

// What dealt a hit: an object kind, or a hostile shot by its picture (the
// ring picture split by power into a fan shooter's fan and a sphere's ring).
enum class Cause : std::uint8_t {
  None,
  Asteroid,
  SingleGun,
  TwinGun,
  EightWayGun,
  Aimer,
  Mine,
  HomingMine,
  HomingShip,
  Dodger,
  Carrier,
  FanShooter,
  Sphere,
  LargeAsteroid,
  SmallAsteroid,
  ShotGun,
  ShotTwin,
  ShotEightWay,
  ShotHomingShip,
  ShotFan,
  ShotRing,
  Shrapnel,
  Unknown,
  Count
};
const char* causeName(Cause c);
Cause causeFromName(const std::string& name);

struct FlightResult {
  FlightPlan plan;
  int kmReached = 0;
  int levelsFinished = 0;
  bool finishedJourney = false;
  int score = 0;
  int frames = 0;
  Cause deathCause = Cause::None;
  int weaponBonuses = 0;       // times the weapon value went up
  int firstWeaponBonusKm = 0;  // 0: never
  // Enemies that fire, intact and on the screen at once: the most, and the
  // mean over the frames of the flight.
  int shootersPeak = 0;
  float shootersMean = 0;
  double seconds() const { return frames / 60.0; }
};

// Flights beyond this many frames are cut off (a journey lasts about 49000).
inline constexpr int kMaxFrames = 60000;

FlightResult fly(const Lanes& lanes, const FlightPlan& plan);

// What dealt the hit that just cost the ship `weaponLost` points, read from
// the state right after that frame.
Cause causeOfHit(const GameState& g, int weaponLost);

// The levels finished by a flight from startLevel that got to km (the
// journey's end counts as finishing level 5).
int levelsFinished(int startLevel, int km, bool finishedJourney);

}  // namespace journey
