#pragma once
struct GameState;
void handleNameKeys(GameState& g);
void drawNameEntry(GameState& g);  // the name line and the high-score table
