// Rules of play that several subsystems apply to the same state and must
// apply the same way.
#pragma once

struct GameState;
struct WorldObject;

// The height at which an object is drawn, hit and touched: its y swayed by
// its wobble amplitude along the shared rotation phase.
float wobbleY(const GameState& g, const WorldObject& o);
// The same for a height y and amplitude at a given rotation phase, for those
// who look ahead (the autopilot) to where an object will sway.
float wobbleY(float y, int wobble, int spinAngle, float degToRad);

// The ship touches whatever lies within this many pixels of its centre, on
// both axes (a square, not a circle).
inline constexpr float kContactReach = 24.0f;
// True when the point (x, y) is inside the ship's contact square.
bool touchesShip(const GameState& g, float x, float y);

// The ship's weapon value is its armour as well: ten points per weapon level,
// levels 1 to 15, each with a shot strip and a fire sound of its own.
inline constexpr int kWeaponPerLevel = 10;
inline constexpr int kTopWeaponLevel = 15;
constexpr int weaponLevel(int weapon) { return weapon / kWeaponPerLevel; }
// After a hit that got through, nothing touches the ship for this many
// frames, so one crowd costs one hit and not one a frame.
inline constexpr int kGracePeriod = 200;
// A hostile shot costs the ship this much, whatever its power.
inline constexpr int kShotDamage = 10;

// The kilometres shown to the player (heads-up display, name entry, the
// high-score table): counted from the first level's start, whatever level
// the game began at.
int journeyKm(const GameState& g);

// Plays a clip when sound is on.
void playSound(const GameState& g, int clip);
