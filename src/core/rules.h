// Small rules every part of the game shares.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"

// Drawing never takes from the game stream: a change of looks would shift
// every later game draw and break every recorded replay. Everything that
// puts a picture on the screen (the draw steps, the passes that move and
// draw sparks and popups, the intro's cloud) runs inside a DrawingOnly
// scope, and a game draw made inside one is counted in every build. The game
// goes on (its own picture is not hurt, only its replays would follow the
// looks); every test fails on it, in the release build as in a debug one.
// The check is one compare per draw.
class DrawingOnly {
 public:
  DrawingOnly() { ++depth(); }
  ~DrawingOnly() { --depth(); }
  DrawingOnly(const DrawingOnly&) = delete;
  DrawingOnly& operator=(const DrawingOnly&) = delete;
  static bool active() { return depth() > 0; }
  // Game draws taken inside a draw step since the program started.
  static int& strayDraws() {
    static int n = 0;
    return n;
  }

 private:
  static int& depth() {
    static int d = 0;
    return d;
  }
};

// Counts a game draw inside a draw step; the first one is reported through
// the seam.
void strayGameDraw();

// A uniformly drawn integer from 0 to n inclusive, from the game stream; an
// event "1 in n + 1" happens when R(n) is 0.
inline int R(int n) {
  if (DrawingOnly::active()) [[unlikely]]
    strayGameDraw();
  return platform::random(n);
}
// The same from the visual stream, for what is only drawn.
inline int visualR(int n) { return platform::visualRandom(n); }

// Float to integer: nearest, halves to the even neighbour. Values beyond the
// int range saturate instead of being undefined; NaN gives 0.
int roundi(float v);
int roundi(double v);

// The game's text-to-number rule for level lanes, configuration values and
// high-score lines. A leading "-" negates; every other byte adds
// (code - 48) mod 256 times ten to the power of the bytes after it. Computed
// in wrapping 32-bit arithmetic, so long or odd texts give what 32-bit
// two's-complement arithmetic would, never undefined behaviour.
std::int32_t laneNumber(std::string_view text);

// Wrapping 32-bit arithmetic for sums of values that a hand-edited file can
// push to the limits.
inline std::int32_t wrapAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline std::int32_t wrapMul(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// cp1252 literals written readably in UTF-8: "ZURÜCK"_cp is 6 bytes.
// Only ASCII and U+00A0..U+00FF are accepted; anything else fails to compile.
template <std::size_t N>
struct Cp1252Literal {
  char bytes[N]{};
  std::size_t length = 0;
  consteval Cp1252Literal(const char (&utf8)[N]) {
    for (std::size_t i = 0; i + 1 < N; ++i) {
      auto c = static_cast<unsigned char>(utf8[i]);
      if (c < 0x80) {
        bytes[length++] = static_cast<char>(c);
      } else if ((c == 0xC2 || c == 0xC3) && i + 2 < N) {
        auto next = static_cast<unsigned char>(utf8[++i]);
        if ((next & 0xC0) != 0x80) throw "malformed UTF-8 in a cp1252 literal";
        bytes[length++] = static_cast<char>(((c & 0x03) << 6) | (next & 0x3F));
      } else {
        throw "character outside cp1252's Latin-1 range";
      }
    }
  }
};
template <Cp1252Literal L>
inline std::string operator""_cp() {
  return std::string(L.bytes, L.length);
}
