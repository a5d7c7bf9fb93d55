// A player for the headless game: it reads the game state after every frame
// and answers with the next frame's mouse motion and buttons, the same
// scripted input a test queues. It never touches the state itself.
//
// The hand is bounded: the pointer moves at most `maxStep` pixels a frame.
// Each frame it predicts where objects and hostile shots will be over the
// next frames (straight lines, the wobble exactly), tries a few places to
// move to, and takes the one that collides least and then best serves its
// goal: a resting place on the left, a line of fire on the nearest threat,
// or a bonus the expert wants.
//
// The newcomer plays as someone on a first game does: it sees only what is
// close, late, and dodges where things are rather than where they go; with
// nothing near it sweeps up and down with the fire button held, and its hand
// is a little off. That unsteadiness comes from its own generator, seeded
// per flight, so the game's random stream sees the same draws as in play.
//
// The parked ship is the floor every pilot must beat: it stays where the
// game starts it and never presses a button.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/headless/headless.h"

struct GameState;

namespace journey {

enum class Skill { Novice, Expert, Newcomer, Parked };
inline constexpr Skill kAllSkills[] = {Skill::Newcomer, Skill::Novice, Skill::Expert,
                                       Skill::Parked};
// The pilots a table flies unless told otherwise: the parked ship only
// flies where a target compares with it.
inline constexpr Skill kDefaultSkills[] = {Skill::Newcomer, Skill::Novice, Skill::Expert};
const char* skillName(Skill s);
// False for a name no skill has.
bool skillFromName(const std::string& name, Skill& out);

inline constexpr int kMaxHorizon = 32;

struct SkillTraits {
  float maxStep;     // pixels of pointer motion per frame
  float margin;      // pixels kept clear around the ship's contact box
  int horizon;       // frames looked ahead
  float viewRadius;  // only what is this close is seen (0: everything)
  int lateFrames;    // the world it acts on is this many frames old
  bool seeksBonuses;
  bool spareBonuses;  // lets go of the fire button when a bonus is in line
  float restX;
  bool predicts = true;  // false: threats are taken to stay where they were seen
  float bonusReach = 0;  // goes for a letter only this close and unthreatened (0: any)
  float aimNoise = 0;    // pixels the hand may be off each frame
  float sweepSpeed = 0;  // pixels a frame of the idle sweep (0: rests instead)
  float sweepTop = 0, sweepBottom = 0;
};
SkillTraits traitsOf(Skill s);

// Something that hurts on contact, as seen in one frame.
struct Threat {
  float x, y;    // centre; y is the plain y of an object before the wobble
  float vx, vy;  // per frame
  int wobble;    // amplitude, 0 for shots
};

struct Seen {
  int spinAngle = 0;
  std::vector<Threat> threats;
};

class Autopilot {
 public:
  // The seed only feeds the hand's own unsteadiness.
  explicit Autopilot(Skill skill, std::uint32_t seed = 1);
  headless::FrameInput decide(const GameState& g);

 private:
  struct Path {
    float tx, ty;  // where the hand heads for
  };
  struct Goal {
    float x, y;
    float weight;  // how much closeness to it counts against danger
    bool bonusInLine;
    bool fetching = false;  // heading for a letter
  };
  struct Choice {
    Path path;
    float danger;
  };
  // The picture acted on, `age` frames old.
  const Seen& perceive(const GameState& g, int& age);
  // Fills the tracks of what can reach the ship within the horizon.
  void predict(const GameState& g, const Seen& seen, int age, float cx, float cy);
  Goal goalOf(const GameState& g, float cx, float cy) const;
  Choice choosePath(const GameState& g, const Goal& goal, float cx, float cy);
  headless::FrameInput handFor(const GameState& g, const Choice& chosen, const Goal& goal, float cx,
                               float cy);
  // A threat as a newcomer takes it: standing where it was seen.
  void addStill(const GameState& g, const Seen& seen, const Threat& th, float cx, float cy);
  float danger(const Path& p, float cx, float cy, int invulnerable) const;
  // Uniform in [-1, 1), from the pilot's own stream.
  float wobbleOfHand();

  Skill skill_;
  SkillTraits t_;
  Seen current_;             // what an alert player acts on
  std::deque<Seen> memory_;  // novices act on an old picture
  // Predicted centres of the threats that can come near, frame by frame.
  std::vector<float> trackX_, trackY_;
  struct Box {
    float loX, hiX, loY, hiY;
  };
  std::vector<Box> boxes_;
  int tracks_ = 0;
  float lastTx_ = -1, lastTy_ = -1;
  std::uint32_t handState_;
  float sweepDir_ = 1;
};

}  // namespace journey
