#include "shell/digest.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "core/game_state.h"
#include "core/records.h"

namespace {

// A new game-state field that the digest does not cover would let a replay
// drift unnoticed; on the usual 64-bit build the record's size gives that
// away. The list records are covered by their field lists (core/records.h).
#if defined(__x86_64__) && defined(__GLIBCXX__)
static_assert(sizeof(GameState) == 1240, "GameState changed: cover the new field in digestOf");
#endif

// FNV-1a over the little-endian bytes of each value: the same state gives
// the same digest on every machine.
class Hash {
 public:
  Hash& add(std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
      h_ ^= (v >> (8 * i)) & 0xFF;
      h_ *= 0x100000001b3ull;
    }
    return *this;
  }
  Hash& operator<<(int v) { return add(static_cast<std::uint32_t>(v), 4); }
  Hash& operator<<(bool v) { return add(v ? 1 : 0, 1); }
  // The float's bits, copied: not every C++ library this game is built with
  // has std::bit_cast.
  Hash& operator<<(float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return add(bits, 4);
  }
  Hash& operator<<(std::uint64_t v) { return add(v, 8); }
  // Length first, so "ab","c" and "a","bc" differ.
  Hash& operator<<(const std::string& s) {
    add(s.size(), 8);
    for (char c : s) add(static_cast<unsigned char>(c), 1);
    return *this;
  }
  // As an io of a record's field list.
  template <class... V>
  void operator()(const V&... v) {
    (*this << ... << v);
  }
  std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_ = 0xcbf29ce484222325ull;
};

// The count, then every record's fields in list order.
template <class T>
std::uint64_t hashList(std::uint64_t count, const T& list) {
  Hash h;
  h.add(count, 8);
  for (const auto& r : list) fields(h, r);
  return h.value();
}

// Replays recorded when the mode was two numbers (a game on; 0 none, 1 name
// entry, 2 commit) hash those numbers, and still verify.
int inGameNumber(Mode m) { return m == Mode::Menu ? 0 : 1; }
int gameOverNumber(Mode m) {
  if (m == Mode::NameEntry) return 1;
  return m == Mode::Commit ? 2 : 0;
}

}  // namespace

platform::Digest digestOf(const GameState& g) {
  platform::Digest d;
  auto part = [&d](const char* name, const Hash& h) { d.push_back({name, h.value()}); };

  part("fixed",
       Hash() << g.degToRad << g.screenW << g.screenH << g.timeStep << g.textScale << g.maxWeapon);
  part("config",
       Hash() << g.framesPerKm << g.actionOdds << g.particleDensity << g.soundOn << g.startLevel);
  Hash modes;
  modes << inGameNumber(g.mode) << gameOverNumber(g.mode) << g.blinkCounter << g.spinAngle
        << g.quitRequested;
  // Only a game that stands still hashes its pause, so recordings made
  // before there was one still verify.
  if (paused(g)) modes << static_cast<int>(g.pause);
  part("modes", modes);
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

  d.push_back({"stars", hashList(g.starList.count(), g.starList)});
  d.push_back({"objects", hashList(g.objectList.count(), g.objectList)});
  d.push_back({"shots", hashList(g.shotList.count(), g.shotList)});
  d.push_back({"popups", hashList(g.popupList.count(), g.popupList)});
  d.push_back({"particles", hashList(g.particleList.count(), g.particleList)});
  d.push_back({"keys", hashList(g.keyTable.size(), g.keyTable)});
  // The game stream only: the visual one follows the looks, and a change of
  // looks is no drift.
  part("random", Hash() << platform::randomState());
  return d;
}
