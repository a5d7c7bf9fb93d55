// One game flown by the autopilot on the headless machine, from "NEUES
// SPIEL" to the end of the journey or the hit that ends it.
#pragma once

#include <cstdint>
#include <string>

#include "core/level_layout.h"
#include "journey/autopilot.h"
#include "journey/level_file.h"

struct GameState;

namespace journey {

struct FlightPlan {
  int startLevel = 1;
  int actionOdds = kMediumOdds;
  Skill skill = Skill::Expert;
  std::uint32_t seed = 1;
  int framesPerKm = 100;
  int particleDensity = 10;
  // Stop once this level is finished (0: fly on to the end).
  int stopAfterLevel = 0;
};

// What dealt a hit, by name: "none", the kind that was rammed (its name in
// the kind table, so the two asteroid kinds are one cause), a hostile shot by
// its picture (the ring picture split by power into a fan shooter's fan and a
// sphere's ring), or "unknown".
enum class Cause : std::uint8_t { None = 0 };
const char* causeName(Cause c);
// A name no cause has is "unknown".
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
  // Objects that home or fire still intact in the frame the end card came
  // up; -1 when the flight never got there.
  int restlessAtEnd = -1;
  int restlessKind = 0;  // the kind of one of them
  double seconds() const { return frames / 60.0; }
};

// Flights beyond this many frames are cut off (a journey lasts about 49000).
inline constexpr int kMaxFrames = 60000;

FlightResult fly(const Lanes& lanes, const FlightPlan& plan);

// What dealt the hit that just cost the ship `weaponLost` points, read from
// the state right after that frame.
Cause causeOfHit(const GameState& g, int weaponLost);

// Homes on the ship, fires at it or sends out ships that do: what must be
// gone when the journey ends.
bool restless(int kind);
// Intact objects of restless kinds anywhere in play, on screen or on the way.
int restlessObjects(const GameState& g);

// The levels finished by a flight from startLevel that got to km (the
// journey's end counts as finishing the last level).
int levelsFinished(int startLevel, int km, bool finishedJourney);

}  // namespace journey
