// The game's generator: PCG32 (64-bit state, XSH-RR output), with the bounded
// draw written out here, so that a seed gives the same game whatever compiler
// and standard library built it. Replays depend on that.
//
// Two streams of it: the game's, which everything that changes the state
// draws from, and one for what is only drawn. A change of looks can then
// never shift the game's draws and break a replay.
#include "platform/platform.h"
#include "platform/replay/play.h"

namespace platform {

namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ull;
// The stream constant of the PCG reference code; the game stream uses it.
constexpr std::uint64_t kGameIncrement = 1442695040888963407ull;
// Any other odd constant is a stream of its own.
constexpr std::uint64_t kVisualIncrement = 0xda3e39cb94b95bdbull;

struct Pcg {
  std::uint64_t increment;
  std::uint64_t state;

  constexpr std::uint64_t step(std::uint64_t s) const { return s * kMultiplier + increment; }
  // The reference seeding: step from 0, add the seed, step again.
  constexpr void seed(std::uint32_t seed) { state = step(step(0) + seed); }

  std::uint32_t next32() {
    const std::uint64_t old = state;
    state = step(old);
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }

  int draw(int n) {
    if (n <= 0) return 0;
    // Draws below 2^32 mod (n + 1) would make the low values a little more
    // likely than the rest; throwing them away leaves every value equally
    // likely. At most half the draws are thrown away, usually almost none.
    const std::uint32_t range = static_cast<std::uint32_t>(n) + 1u;
    const std::uint32_t threshold = (0u - range) % range;
    for (;;) {
      std::uint32_t r = next32();
      if (r >= threshold) return static_cast<int>(r % range);
    }
  }
};

constexpr Pcg seeded(std::uint64_t increment, std::uint32_t seed) {
  Pcg p{increment, 0};
  p.seed(seed);
  return p;
}

Pcg g_game = seeded(kGameIncrement, 1);
Pcg g_visual = seeded(kVisualIncrement, 1);

}  // namespace

void seedRandom(std::uint32_t seed) {
  seed = session::firstSeed(seed);
  g_game.seed(seed);
  g_visual.seed(seed);
}

std::uint64_t randomState() { return g_game.state; }

int random(int n) { return g_game.draw(n); }

int visualRandom(int n) { return g_visual.draw(n); }

std::uint64_t visualRandomState() { return g_visual.state; }

}  // namespace platform
