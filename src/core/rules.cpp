/*
 * Turns floats and text into ints with a defined result for every input, and counts stray game
 * draws, reporting the first.
 */
#include "core/rules.h"

#include <limits>

namespace {
template <class F>
int roundHalfEven(F v) {
  if (std::isnan(v)) return 0;
  F r = std::nearbyint(v);  // default rounding mode: halves to even
  // As a float the int maximum becomes 2147483648, one too many for an int, so >= has to catch
  // equality before the cast.
  if (r >= static_cast<F>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (r <= static_cast<F>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(r);
}
}  // namespace

int roundi(float v) { return roundHalfEven(v); }
int roundi(double v) { return roundHalfEven(v); }

std::int32_t laneNumber(std::string_view text) {
  bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  std::uint32_t value = 0;
  // Horner's scheme gives the same sum of digit * 10^k modulo 2^32.
  for (char ch : text) {
    // A blank (32) gives 240, so "1 2" reads as (1 * 10 + 240) * 10 + 2 = 2502.
    std::uint32_t digit = (static_cast<unsigned char>(ch) + 256u - 48u) % 256u;
    value = value * 10u + digit;
  }
  if (negative) value = 0u - value;
  return static_cast<std::int32_t>(value);
}

void strayGameDraw() {
  if (DrawingOnly::strayDraws()++ == 0)
    platform::reportError("a draw step took from the game stream: use visualR");
}
