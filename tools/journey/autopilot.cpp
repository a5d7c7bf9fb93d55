#include "journey/autopilot.h"

#include <algorithm>
#include <cmath>

#include "core/game_rules.h"
#include "core/game_state.h"
#include "core/ids.h"
#include "core/kinds.h"

namespace journey {

namespace {

constexpr auto kScreenW = static_cast<float>(picture::kWidth);
constexpr auto kScreenH = static_cast<float>(picture::kHeight);
// Volley lines sit 24 to 30 px above and below the ship; an enemy this far
// off the centre line is hit by one of them and its straight shots pass by.
constexpr float kAimOffset = 26.0f;

// The game's wobble applied to a predicted position: the plain y a threat
// will have and the rotation phase of that frame.
class Sway {
 public:
  explicit Sway(const GameState& g) : degToRad_(g.degToRad) {}
  float y(float plainY, int wobble, int spinAngle) const {
    return wobbleY(plainY, wobble, spinAngle, degToRad_);
  }

 private:
  float degToRad_;
};

Seen look(const GameState& g) {
  Seen s;
  s.spinAngle = g.spinAngle;
  s.threats.reserve(g.objectList.count() + 16);
  for (const WorldObject& o : g.objectList) {
    if (o.alpha != kIntact || isBonusKind(o.kind)) continue;
    const Step d = objectStep(g, o);
    s.threats.push_back({o.x, o.y, d.dx, d.dy, o.wobble});
  }
  for (const Shot& sh : g.shotList) {
    if (!isLiveHostileShot(sh)) continue;
    const Step d = shotStep(g, sh);
    s.threats.push_back({sh.x, sh.y, d.dx, d.dy, 0});
  }
  return s;
}

}  // namespace

const char* skillName(Skill s) {
  switch (s) {
    case Skill::Novice:
      return "novice";
    case Skill::Newcomer:
      return "newcomer";
    case Skill::Parked:
      return "parked";
    case Skill::Expert:
      break;
  }
  return "expert";
}

bool skillFromName(const std::string& name, Skill& out) {
  for (Skill s : kAllSkills)
    if (name == skillName(s)) {
      out = s;
      return true;
    }
  return false;
}

SkillTraits traitsOf(Skill s) {
  if (s == Skill::Novice) {
    // Sees 250 px around the ship, acts 150 ms late, never goes for a
    // letter and never lets go of the fire button.
    return {10.0f, 3.0f, 12, 250.0f, 9, false, false, 300.0f};
  }
  if (s == Skill::Newcomer) {
    // Sees 200 px around the ship, acts 250 ms late on where things were,
    // takes a letter only when it is that close and nothing is near, and
    // sweeps the screen with the fire button held while it waits.
    SkillTraits t{8.0f, 3.0f, 12, 200.0f, 15, true, false, 200.0f};
    t.predicts = false;
    t.bonusReach = 200.0f;
    t.aimNoise = 2.0f;
    t.sweepSpeed = 4.0f;
    t.sweepTop = 120.0f;
    t.sweepBottom = kScreenH - 120.0f;
    return t;
  }
  if (s == Skill::Parked) return {0.0f, 0.0f, 0, 0.0f, 0, false, false, 0.0f};
  return {16.0f, 6.0f, 20, 0.0f, 0, true, true, 170.0f};
}

Autopilot::Autopilot(Skill skill, std::uint32_t seed)
    : skill_(skill), t_(traitsOf(skill)), handState_(seed * 2654435761u + 0x9e3779b9u) {
  if (handState_ == 0) handState_ = 1;
}

float Autopilot::wobbleOfHand() {
  // xorshift32: the same numbers on every platform and library.
  handState_ ^= handState_ << 13;
  handState_ ^= handState_ >> 17;
  handState_ ^= handState_ << 5;
  return static_cast<float>(handState_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

float Autopilot::danger(const Path& p, float cx, float cy, int invulnerable) const {
  float dx = p.tx - cx, dy = p.ty - cy;
  float dist = std::sqrt(dx * dx + dy * dy);
  float ux = dist > 0 ? dx / dist : 0, uy = dist > 0 ? dy / dist : 0;
  float box = kContactReach + t_.margin;
  int h = t_.horizon;
  float sx[kMaxHorizon], sy[kMaxHorizon];
  for (int t = 1; t <= h; ++t) {
    float along = std::min(t_.maxStep * static_cast<float>(t), dist);
    sx[t - 1] = cx + ux * along;
    sy[t - 1] = cy + uy * along;
  }
  float loX = std::min(cx, p.tx) - box, hiX = std::max(cx, p.tx) + box;
  float loY = std::min(cy, p.ty) - box, hiY = std::max(cy, p.ty) + box;
  float cost = 0;
  int first = std::max(invulnerable, 1);
  for (int i = 0; i < tracks_; ++i) {
    const Box& b = boxes_[static_cast<std::size_t>(i)];
    if (b.hiX < loX || b.loX > hiX || b.hiY < loY || b.loY > hiY) continue;
    const float* X = &trackX_[static_cast<std::size_t>(i * h)];
    const float* Y = &trackY_[static_cast<std::size_t>(i * h)];
    for (int t = first; t <= h; ++t) {
      if (std::fabs(X[t - 1] - sx[t - 1]) < box && std::fabs(Y[t - 1] - sy[t - 1]) < box) {
        float w = static_cast<float>(h + 1 - t);
        cost += w * w;
        break;
      }
    }
  }
  return cost;
}

const Seen& Autopilot::perceive(const GameState& g, int& age) {
  age = 0;
  if (t_.lateFrames == 0) {
    current_ = look(g);
    return current_;
  }
  // A late player acts on the picture of some frames ago: it knows how
  // things were moving then, but nothing fired or turned since.
  memory_.push_back(look(g));
  if (static_cast<int>(memory_.size()) > t_.lateFrames + 1) memory_.pop_front();
  age = static_cast<int>(memory_.size()) - 1;
  return memory_.front();
}

void Autopilot::predict(const GameState& g, const Seen& seen, int age, float cx, float cy) {
  int h = t_.horizon;
  trackX_.clear();
  trackY_.clear();
  boxes_.clear();
  tracks_ = 0;
  float view2 = t_.viewRadius * t_.viewRadius;
  Sway sway(g);
  // The rotation phase of each frame ahead, counted from the frame seen.
  int phase[kMaxHorizon];
  int spin = seen.spinAngle;
  for (int f = 0; f < age; ++f) spin = nextSpinAngle(spin, g.timeStep);
  for (int t = 1; t <= h; ++t) phase[t - 1] = spin = nextSpinAngle(spin, g.timeStep);
  for (const Threat& th : seen.threats) {
    if (!t_.predicts) {
      addStill(g, seen, th, cx, cy);
      continue;
    }
    float fa = static_cast<float>(age);
    float ox = th.x + th.vx * fa - cx, oy = th.y + th.vy * fa - cy;
    if (view2 > 0 && ox * ox + oy * oy > view2) continue;
    float reachX = (std::fabs(th.vx) + t_.maxStep) * static_cast<float>(h) + 40.0f;
    float reachY = (std::fabs(th.vy) + t_.maxStep) * static_cast<float>(h) + 40.0f +
                   static_cast<float>(th.wobble);
    if (std::fabs(ox) > reachX || std::fabs(oy) > reachY) continue;
    Box b{1e30f, -1e30f, 1e30f, -1e30f};
    for (int t = 1; t <= h; ++t) {
      float ft = static_cast<float>(t + age);
      float x = th.x + th.vx * ft, y = th.y + th.vy * ft;
      if (th.wobble != 0) y = sway.y(y, th.wobble, phase[t - 1]);
      trackX_.push_back(x);
      trackY_.push_back(y);
      b = {std::min(b.loX, x), std::max(b.hiX, x), std::min(b.loY, y), std::max(b.hiY, y)};
    }
    boxes_.push_back(b);
    ++tracks_;
  }
}

void Autopilot::addStill(const GameState& g, const Seen& seen, const Threat& th, float cx,
                         float cy) {
  // Where it was seen is where it is taken to stay.
  float y = th.wobble != 0 ? Sway(g).y(th.y, th.wobble, seen.spinAngle) : th.y;
  float ox = th.x - cx, oy = y - cy;
  if (ox * ox + oy * oy > t_.viewRadius * t_.viewRadius) return;
  trackX_.insert(trackX_.end(), static_cast<std::size_t>(t_.horizon), th.x);
  trackY_.insert(trackY_.end(), static_cast<std::size_t>(t_.horizon), y);
  boxes_.push_back({th.x, th.x, y, y});
  ++tracks_;
}

Autopilot::Goal Autopilot::goalOf(const GameState& g, float cx, float cy) const {
  // A letter worth having, else a line of fire on the nearest enemy ahead,
  // else the resting place.
  Goal goal{t_.restX, cy, 1.0f, false};
  float view2 = t_.viewRadius * t_.viewRadius;
  const WorldObject* wanted = nullptr;
  const WorldObject* target = nullptr;
  for (const WorldObject& o : g.objectList) {
    if (o.alpha != kIntact) continue;
    float wy = wobbleY(g, o);
    if (t_.viewRadius > 0) {
      float ox = o.x - cx, oy = wy - cy;
      if (ox * ox + oy * oy > view2) continue;
    }
    if (isBonusKind(o.kind)) {
      if (o.x > cx && o.x < kScreenW + 16 && std::fabs(wy - cy) < 60) goal.bonusInLine = true;
      bool reachable = t_.bonusReach == 0 || (tracks_ == 0 && std::fabs(o.x - cx) < t_.bonusReach &&
                                              std::fabs(wy - cy) < t_.bonusReach);
      if (t_.seeksBonuses && reachable && o.x > cx - 20 && o.x < kScreenW + 40 &&
          (!wanted || o.x < wanted->x))
        wanted = &o;
      continue;
    }
    if (o.x > cx + 40 && o.x < kScreenW + 20 && (!target || o.x < target->x)) target = &o;
  }
  if (wanted) {
    goal.x = std::min(std::max(wanted->x - 60.0f, t_.restX), cx + 200.0f);
    goal.y = wobbleY(g, *wanted);
    goal.weight = 3.0f;
    goal.fetching = true;
  } else if (t_.sweepSpeed > 0) {
    // No aiming: the sweep is what brings the guns onto things, and with
    // something near it holds still unless that is in the way.
    if (tracks_ == 0) goal.y = cy + sweepDir_ * t_.sweepSpeed;
  } else if (target) {
    float wy = wobbleY(g, *target);
    float up = wy - kAimOffset, down = wy + kAimOffset;
    goal.y = std::fabs(up - cy) < std::fabs(down - cy) ? up : down;
    if (goal.y < 20) goal.y = down;
    if (goal.y > kScreenH - 20) goal.y = up;
  }
  return goal;
}

Autopilot::Choice Autopilot::choosePath(const GameState& g, const Goal& goal, float cx, float cy) {
  // Places to head for: the goal, staying, the last choice, and a ring of
  // dodges at three reaches.
  std::vector<Path> paths;
  paths.reserve(32);
  paths.push_back({goal.x, goal.y});
  paths.push_back({cx, cy});
  if (lastTx_ >= 0) paths.push_back({lastTx_, lastTy_});
  for (float r : {30.0f, 90.0f, 180.0f})
    for (int a = 0; a < 360; a += 45)
      paths.push_back({cx + std::cos(static_cast<float>(a) * g.degToRad) * r,
                       cy + std::sin(static_cast<float>(a) * g.degToRad) * r});

  float best = 1e30f;
  Choice chosen{{cx, cy}, 0};
  for (Path p : paths) {
    p.tx = std::clamp(p.tx, 0.0f, kScreenW);
    p.ty = std::clamp(p.ty, 0.0f, kScreenH);
    float d = danger(p, cx, cy, g.invulnerability);
    float ex = p.tx - goal.x, ey = p.ty - goal.y;
    float cost = d * 1000.0f + std::sqrt(ex * ex + ey * ey) * goal.weight;
    // Near the top or bottom edge there is no room left to dodge into.
    if (p.ty < 40) cost += (40 - p.ty) * 2;
    if (p.ty > kScreenH - 40) cost += (p.ty - (kScreenH - 40)) * 2;
    if (cost < best) {
      best = cost;
      chosen = {p, d};
    }
  }
  lastTx_ = chosen.path.tx;
  lastTy_ = chosen.path.ty;
  return chosen;
}

headless::FrameInput Autopilot::handFor(const GameState& g, const Choice& chosen, const Goal& goal,
                                        float cx, float cy) {
  headless::FrameInput in;
  float dx = chosen.path.tx - cx, dy = chosen.path.ty - cy;
  if (t_.aimNoise > 0) {
    dx += t_.aimNoise * wobbleOfHand();
    dy += t_.aimNoise * wobbleOfHand();
  }
  float dist = std::sqrt(dx * dx + dy * dy);
  if (dist > t_.maxStep) {
    dx = dx / dist * t_.maxStep;
    dy = dy / dist * t_.maxStep;
  }
  in.dx = static_cast<int>(std::lround(dx));
  in.dy = static_cast<int>(std::lround(dy));

  // Whoever goes for a letter stops shooting at it; the newcomer only
  // thinks of that for the letter it is after.
  in.left = t_.bonusReach > 0 ? !goal.fetching : !(t_.spareBonuses && goal.bonusInLine);
  if (g.ringBomb == 1) {
    int h = t_.horizon;
    int close = 0;
    for (int i = 0; i < tracks_; ++i) {
      float ox = trackX_[static_cast<std::size_t>(i * h)] - cx;
      float oy = trackY_[static_cast<std::size_t>(i * h)] - cy;
      if (ox * ox + oy * oy < 250.0f * 250.0f) ++close;
    }
    in.right = skill_ == Skill::Expert ? (chosen.danger > 0 || close >= 6) : close > 0;
  }
  return in;
}

headless::FrameInput Autopilot::decide(const GameState& g) {
  if (skill_ == Skill::Parked) return {};
  float cx = static_cast<float>(g.cursorX), cy = static_cast<float>(g.cursorY);
  int age = 0;
  const Seen& seen = perceive(g, age);
  predict(g, seen, age, cx, cy);
  if (t_.sweepSpeed > 0) {
    if (cy <= t_.sweepTop) sweepDir_ = 1;
    if (cy >= t_.sweepBottom) sweepDir_ = -1;
  }
  Goal goal = goalOf(g, cx, cy);
  Choice chosen = choosePath(g, goal, cx, cy);
  return handFor(g, chosen, goal, cx, cy);
}

}  // namespace journey
