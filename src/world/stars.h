#pragma once
struct GameState;
// `scripted`: the level script's star kind and density, in a game; the
// menu's own sky otherwise.
void spawnStars(GameState& g, bool scripted);
void updateStars(GameState& g);
void drawStars(const GameState& g);
