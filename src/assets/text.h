#pragma once
#include <string_view>
struct GameState;

// How drawText places a text and which of its glyphs show this frame.
enum class TextStyle {
  Left = 1,      // left edge at x
  TypedOut = 2,  // centred on x, typed in and out by titleTimer
  Blinking = 3,  // centred on x, shown while blinkCounter is below 25
  Centred = 4,   // centred on x
};

// Draws a cp1252 text from the font sheet (sprite::kFont) with colour-keyed
// 2D copies. A style outside the four draws nothing.
void drawText(const GameState& g, std::string_view text, int x, int y, TextStyle style);
