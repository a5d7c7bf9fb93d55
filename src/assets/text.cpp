#include "assets/text.h"

#include <cmath>
#include <cstddef>

#include "core/game_state.h"
#include "core/ids.h"
#include "core/rules.h"
#include "platform/platform.h"

namespace {

int glyphCode(unsigned char c) {
  switch (c) {
    case 32:
      return 96;  // blank: its own empty cell, so it is drawn, not skipped
    case 196:
      return 97;  // Ä
    case 214:
      return 98;  // Ö
    case 220:
      return 99;  // Ü
    default:
      return c;
  }
}

bool glyphVisible(const GameState& g, TextStyle style, long long i, long long n) {
  switch (style) {
    case TextStyle::Left:
    case TextStyle::Centred:
      return true;
    case TextStyle::TypedOut: {
      // Typed in from the left one glyph every 3 frames, then erased from the
      // left at the same pace until only the last one is left.
      const int t = g.titleTimer;
      if (t < 250) return i <= t / 3;
      return n - i <= 166 - t / 3;
    }
    case TextStyle::Blinking:
      return g.blinkCounter < 25;
    default:
      return false;
  }
}

}  // namespace

void drawText(const GameState& g, std::string_view text, int x, int y, TextStyle style) {
  if (style < TextStyle::Left || style > TextStyle::Centred || text.empty()) return;
  const float s = g.textScale;
  const auto n = static_cast<long long>(text.size());
  const int offset = style != TextStyle::Left ? roundi(s * 24.f * static_cast<float>(n) / 2.f) : 0;
  const int cellW = roundi(24.f * s);
  const int cellH = roundi(30.f * s);
  const int sheetW = platform::spriteWidth(sprite::kFont);
  const int sheetH = platform::spriteHeight(sprite::kFont);
  for (long long i = 1; i <= n; ++i) {
    const int code = glyphCode(static_cast<unsigned char>(text[static_cast<std::size_t>(i - 1)]));
    const int row = static_cast<int>(std::floor(static_cast<float>(code - 40) / 20.f));
    const int column = code - (20 * row + 40);
    const int left = roundi(static_cast<float>(column) * 24.f * s);
    const int top = roundi(static_cast<float>(row) * 30.f * s);
    // A code without a cell (a "#" or "ß" in a player's name) keeps its place.
    if (left >= sheetW || top >= sheetH || left + cellW <= 0 || top + cellH <= 0) continue;
    if (!glyphVisible(g, style, i, n)) continue;
    // In 64 bits, so a text placed far off never wraps back onto the screen.
    const long long destX =
        static_cast<long long>(x) + roundi(static_cast<float>(i) * 24.f * s) - cellW - offset;
    if (destX >= g.screenW || y >= g.screenH || destX + cellW <= 0 ||
        static_cast<long long>(y) + cellH <= 0)
      continue;
    platform::setSourceRect(sprite::kFont, left, top, cellW, cellH);
    platform::copySpriteKeyed(sprite::kFont, static_cast<int>(destX), y);
  }
}
