#pragma once
struct GameState;
// Moves the ship (in the menu, the pointer) with the mouse; `canFire` in a
// game in play, where the buttons fire.
void movePlayer(GameState& g, bool canFire);
void drawPlayer(const GameState& g);
