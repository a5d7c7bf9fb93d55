// Reads the texts drawn in a frame back out of the headless draw log: every
// colour-keyed copy from the font sheet (sprite 123) is one glyph, and its
// source cell tells which character it was. Header-only, so it links with
// whichever test uses it.
#pragma once

#include <string>

#include "core/game_state.h"
#include "core/ids.h"
#include "platform/headless/headless.h"

namespace screen_text {

inline constexpr int kSheet = sprite::kFont;
inline constexpr int kCellW = 24;
inline constexpr int kCellH = 30;
inline constexpr int kSheetW = 20 * kCellW;
inline constexpr int kSheetH = 3 * kCellH;

// A blank sheet of the three glyph rows, so drawText has cells to copy.
inline void makeFontSheet() { headless::makeSprite(kSheet, kSheetW, kSheetH, 0xFFFFFF); }

// A fresh headless machine with the sheet, and a state that draws text at its
// plain size on the whole picture, as the text tests start from.
inline void setUpTextScreen(GameState& g) {
  headless::reset();
  makeFontSheet();
  g.textScale = 1.0f;
  g.screenW = picture::kWidth;
  g.screenH = picture::kHeight;
}

inline bool isGlyph(const headless::LogEntry& e) {
  return e.kind == headless::Kind::Copy && e.number == kSheet && e.w > 0 && e.h > 0 &&
         e.srcX >= 0 && e.srcX < kSheetW && e.srcY >= 0 && e.srcY < kSheetH;
}

inline char glyphCharacter(const headless::LogEntry& e) {
  int code = 40 + (e.srcY / kCellH) * 20 + e.srcX / kCellW;
  switch (code) {
    case 96:
      return ' ';
    case 97:
      return static_cast<char>(196);
    case 98:
      return static_cast<char>(214);
    case 99:
      return static_cast<char>(220);
    default:
      return static_cast<char>(code);
  }
}

// The glyph cells drawn with their top edge at y, `cells` cells of 24 pixels
// from x = left. A cell without a glyph reads '~'; a drawn blank reads ' '.
inline std::string at(int y, int left, int cells) {
  std::string text(static_cast<std::size_t>(cells), '~');
  for (const headless::LogEntry& e : headless::log()) {
    if (!isGlyph(e) || e.y != y) continue;
    int offset = e.x - left;
    if (offset < 0 || offset % kCellW != 0 || offset / kCellW >= cells) continue;
    text[static_cast<std::size_t>(offset / kCellW)] = glyphCharacter(e);
  }
  return text;
}

inline int glyphCount() {
  int n = 0;
  for (const headless::LogEntry& e : headless::log()) n += isGlyph(e) ? 1 : 0;
  return n;
}

}  // namespace screen_text
