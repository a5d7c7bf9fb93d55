#pragma once
struct GameState;
void drawTitleCards(GameState& g);
