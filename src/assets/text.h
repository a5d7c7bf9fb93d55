#pragma once
#include <string_view>
struct GameState;
// Draws a cp1252 text from the font sheet (sprite::kFont) with colour-keyed 2D
// copies. Style 1 left edge at x; 2 centred, typed in and out by titleTimer;
// 3 centred, blinking with blinkCounter; 4 centred; anything else nothing.
void drawText(const GameState& g, std::string_view text, int x, int y, int style);
