#pragma once
struct GameState;
void drawHud(const GameState& g);
// The one word over a game that stands still: between the subtitle of a
// title card and the warp notice, so it covers neither.
void drawPauseNotice(const GameState& g);
