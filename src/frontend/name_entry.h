#pragma once
struct GameState;
void handleNameKeys(GameState& g);
void finishGame(GameState& g);      // commit and reset, when gameOverPhase is 2
void drawNameEntry(GameState& g);   // the name line and the high-score table
