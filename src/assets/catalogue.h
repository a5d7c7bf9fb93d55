#pragma once
#include <string>
struct GameState;
// Loads a bitmap as sprite n and makes quad n from it.
void loadGameSprite(int n, const std::string& file);
void addKey(GameState& g, int scanCode, const std::string& character);
// Every sprite, quad and clip of the game, the lists and the key table. Each
// file that could not be loaded gets a line on standard error. False when
// not a single picture loaded: there would be nothing to see.
bool loadCatalogue(GameState& g);
