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
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/headless/headless.h"

struct GameState;

namespace journey {

enum class Skill { Novice, Expert };
const char* skillName(Skill s);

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
  explicit Autopilot(Skill skill);
  headless::FrameInput decide(const GameState& g);

 private:
  struct Path {
    float tx, ty;  // where the hand heads for
  };
  struct Goal {
    float x, y;
    float weight;  // how much closeness to it counts against danger
    bool bonusInLine;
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
                               float cy) const;
  float danger(const Path& p, float cx, float cy, int invulnerable) const;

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
};

}  // namespace journey
