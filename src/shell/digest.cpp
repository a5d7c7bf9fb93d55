/*
 * Hashes the game state group by group and returns the results as pairs of name and number in a
 * fixed order. Each group starts from a fresh Hash, so a changed field shows in its own part and
 * leaves the others as they were. Plain fields are chained into a Hash with <<, while the record
 * lists go through hashList. The order of the fields and the width each is fed with both shape the
 * number, so changing either makes earlier digests incomparable.
 */
#include "shell/digest.h"

#include <bit>
#include <cstdint>
#include <string>

#include "core/game_state.h"

namespace {

// A new field that the digest does not cover would let a replay drift
// unnoticed; on the usual 64-bit build the record sizes give that away.
#if defined(__x86_64__) && defined(__GLIBCXX__)
static_assert(sizeof(GameState) == 1240, "GameState changed: cover the new field in digestOf");
// The check sees the size alone: a field that lands in padding, or replaces one of equal width,
// passes and still has to be added to digestOf by hand.
static_assert(sizeof(Star) == 16, "Star changed: cover the new field in digestOf");
static_assert(sizeof(WorldObject) == 48, "WorldObject changed: cover the new field in digestOf");
static_assert(sizeof(Shot) == 36, "Shot changed: cover the new field in digestOf");
static_assert(sizeof(ScorePopup) == 16, "ScorePopup changed: cover the new field in digestOf");
static_assert(sizeof(Particle) == 28, "Particle changed: cover the new field in digestOf");
static_assert(sizeof(KeyEntry) == 40, "KeyEntry changed: cover the new field in digestOf");
#endif

// FNV-1a over the little-endian bytes of each value: the same state gives
// the same digest on every machine.
class Hash {
 public:
  // Mixes in the low bytes of v, lowest first: add(0x0102, 2) takes 0x02 and then 0x01. The count
  // must not exceed 8, as a shift by 64 or more is undefined. The product wraps modulo 2^64.
  Hash& add(std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
      h_ ^= (v >> (8 * i)) & 0xFF;
      h_ *= 0x100000001b3ull;
    }
    return *this;
  }
  Hash& operator<<(int v) { return add(static_cast<std::uint32_t>(v), 4); }
  Hash& operator<<(bool v) { return add(v ? 1 : 0, 1); }
  // The bit pattern is hashed, so a difference in the last bit counts, and 0.0 and -0.0 differ
  // although they compare equal.
  Hash& operator<<(float v) { return add(std::bit_cast<std::uint32_t>(v), 4); }
  Hash& operator<<(std::uint64_t v) { return add(v, 8); }
  // Length first, so "ab","c" and "a","bc" differ.
  Hash& operator<<(const std::string& s) {
    add(s.size(), 8);
    for (char c : s) add(static_cast<unsigned char>(c), 1);
    return *this;
  }
  std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_ = 0xcbf29ce484222325ull;
};

// The callback adds one record's fields to the running hash, so the order of the records counts
// too. An empty list still mixes in its zero count.
template <class List, class Each>
std::uint64_t hashList(const List& list, Each each) {
  Hash h;
  h.add(list.count(), 8);
  for (const auto& r : list) each(h, r);
  return h.value();
}

}  // namespace

platform::Digest digestOf(const GameState& g) {
  platform::Digest d;
  // Takes the number as it stands at the call, so a Hash must be complete before it is passed
  // here.
  auto part = [&d](const char* name, const Hash& h) { d.push_back({name, h.value()}); };

  part("fixed",
       Hash() << g.degToRad << g.screenW << g.screenH << g.timeStep << g.textScale << g.maxWeapon);
  part("config",
       Hash() << g.framesPerKm << g.actionOdds << g.particleDensity << g.soundOn << g.startLevel);
  part("modes",
       Hash() << g.inGame << g.gameOverPhase << g.blinkCounter << g.spinAngle << g.quitRequested);
  Hash lanes;
  for (const std::string& lane : g.levelLanes) lanes << lane;
  part("lanes", lanes);
  part("journey", Hash() << g.km << g.kmFrame << g.starKind << g.starDensity << g.titleCode
                         << g.titleTimer << g.levelCursor << g.speed);
  part("ship", Hash() << g.cursorX << g.cursorY << g.weapon << g.spread << g.fireRate
                      << g.fireCounter << g.ringBomb << g.shield << g.invulnerability << g.points
                      << g.playerName);
  part("menu", Hash() << g.menuCode << g.menuItem << g.menuRowCount << g.previousMenuItem
                      << g.menuClicked << g.menuButtonLatch);
  part("intro", Hash() << g.logoZoom << g.logoZoomFactor << g.logoHoldCount);

  d.push_back({"stars", hashList(g.starList, [](Hash& h, const Star& s) {
                 h << s.sprite << s.x << s.y << s.depth;
               })});
  d.push_back({"objects", hashList(g.objectList, [](Hash& h, const WorldObject& o) {
                 h << o.kind << o.size << o.energy << o.x << o.y << o.velocity << o.heading
                   << o.rotation << o.spin << o.wobble << o.alpha << o.scoreValue;
               })});
  d.push_back({"shots", hashList(g.shotList, [](Hash& h, const Shot& s) {
                 h << s.sprite << s.x << s.y << s.velocity << s.heading << s.age << s.fadeEnd
                   << s.power << s.hostile;
               })});
  d.push_back({"popups", hashList(g.popupList, [](Hash& h, const ScorePopup& p) {
                 h << p.value << p.x << p.y << p.alpha;
               })});
  d.push_back({"particles", hashList(g.particleList, [](Hash& h, const Particle& p) {
                 h << p.sprite << p.size << p.x << p.y << p.velocity << p.angle << p.alpha;
               })});
  // hashList asks for count() and this table offers size(), so the same scheme is written out: the
  // length in eight bytes, then the entries.
  Hash keys;
  keys.add(g.keyTable.size(), 8);
  for (const KeyEntry& k : g.keyTable) keys << k.scanCode << k.character;
  part("keys", keys);
  // The game stream only: the visual one follows the looks, and a change of
  // looks is no drift.
  part("random", Hash() << platform::randomState());
  return d;
}
