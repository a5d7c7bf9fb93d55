#pragma once
struct GameState;
// Every sprite, quad and clip of the game, the lists and the key table. Each
// file that could not be loaded gets a line on standard error. False when
// not a single picture loaded: there would be nothing to see.
bool loadCatalogue(GameState& g);
