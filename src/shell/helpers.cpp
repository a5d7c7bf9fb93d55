/*
 * Number and text conversions that give a defined result for any input instead of reporting an
 * error: rounding saturates, lane numbers wrap modulo 2^32, and bytes without a character become a
 * replacement mark.
 */
#include "shell/helpers.h"

#include <limits>

namespace {
// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. NaN gives 0.
template <class F>
int roundHalfEven(F v) {
  if (std::isnan(v)) return 0;
  F r = std::nearbyint(v);  // default rounding mode: halves to even
  // As a float the int maximum becomes 2147483648, one too many for an int, so the test needs >=
  // to keep that value from the cast below, which would be undefined.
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
    // Nothing is rejected: '7' gives 7, but 'A' gives 17 and a space 240, and these are summed
    // like digits.
    std::uint32_t digit = (static_cast<unsigned char>(ch) + 256u - 48u) % 256u;
    value = value * 10u + digit;
  }
  if (negative) value = 0u - value;
  return static_cast<std::int32_t>(value);
}

std::string cp1252ToUtf8(std::string_view text) {
  // 0x80..0x9F hold the typographic extras; everything else maps 1:1 to Latin-1.
  static const char16_t kHigh[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                     0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    // Byte 0x80 becomes U+20AC and leaves as E2 82 AC; 0xE4 keeps its value and leaves as C3 A4.
    char32_t cp = c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : c;
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}
