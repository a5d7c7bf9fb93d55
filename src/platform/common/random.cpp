#include <random>

#include "platform/platform.h"

namespace platform {

namespace {
std::mt19937& generator() {
  static std::mt19937 g(1);
  return g;
}
}  // namespace

void seedRandom(std::uint32_t seed) { generator().seed(seed); }

int random(int n) {
  if (n <= 0) return 0;
  return std::uniform_int_distribution<int>(0, n)(generator());
}

}  // namespace platform
