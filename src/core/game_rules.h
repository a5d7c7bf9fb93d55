// Rules of play that several subsystems apply to the same state and must
// apply the same way.
#pragma once

struct GameState;
struct WorldObject;
struct Shot;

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

// How far something moves in one frame.
struct Step {
  float dx = 0, dy = 0;
};

// An object's drift along its heading in one frame. The game speed scales
// it, so a warp hurries the world past the ship.
Step objectStep(const GameState& g, const WorldObject& o);
// One frame of an object's drift and spin.
void moveObject(const GameState& g, WorldObject& o);

// A shot's flight in one frame: shots keep their pace whatever the game
// speed.
Step shotStep(const GameState& g, const Shot& s);
// A flying shot leaves a trail piece where it was before its step d: the
// next picture of its strip, already fading, so it never flies or hits.
void dropTrailPiece(GameState& g, const Shot& s, Step d);
// True for the trail piece a shot showing shotSprite left, until the piece
// fades on to its next picture.
bool isTrailPieceOf(const Shot& piece, int shotSprite);

// A hostile shot that still hurts the ship: flying (spent shots and trail
// pieces only fade) and carrying power.
bool isLiveHostileShot(const Shot& s);

// The shared rotation phase one frame on. It climbs by two per time step
// and starts over at a full turn, so from 0 it takes only the even values
// below 360, one round every 180 frames.
int nextSpinAngle(int spinAngle, int timeStep);

// The kilometres shown to the player (heads-up display, name entry, the
// high-score table): counted from the first level's start, whatever level
// the game began at.
int journeyKm(const GameState& g);

// Plays a clip when sound is on.
void playSound(const GameState& g, int clip);
