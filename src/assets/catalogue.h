#pragma once
#include <string>
struct GameState;
// Loads a bitmap as sprite n and makes quad n from it.
void loadGameSprite(int n, const std::string& file);
void addKey(GameState& g, int scanCode, const std::string& character);
// Every sprite, quad and clip of the game, the lists and the key table.
void loadCatalogue(GameState& g);
