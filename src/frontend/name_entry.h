#pragma once
struct GameState;
void handleNameKeys(GameState& g);
void drawNameEntry(const GameState& g);  // the name line and the high-score table
