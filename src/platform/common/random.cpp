// The game's one generator: PCG32 (64-bit state, XSH-RR output), with the
// bounded draw written out here, so that a seed gives the same game whatever
// compiler and standard library built it. Replays depend on that.
#include "platform/common/session.h"
#include "platform/platform.h"

namespace platform {

namespace {

// The stream constant of the PCG reference code; every seed uses it.
constexpr std::uint64_t kMultiplier = 6364136223846793005ull;
constexpr std::uint64_t kIncrement = 1442695040888963407ull;

constexpr std::uint64_t step(std::uint64_t state) { return state * kMultiplier + kIncrement; }

// The reference seeding: step from 0, add the seed, step again.
constexpr std::uint64_t stateFor(std::uint32_t seed) { return step(step(0) + seed); }

std::uint64_t g_state = stateFor(1);

std::uint32_t next32() {
  const std::uint64_t old = g_state;
  g_state = step(old);
  auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<std::uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

}  // namespace

void seedRandom(std::uint32_t seed) {
  session::noteSeed(seed);
  g_state = stateFor(seed);
}

std::uint64_t randomState() { return g_state; }

int random(int n) {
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

}  // namespace platform
