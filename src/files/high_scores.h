#pragma once
struct GameState;
// Enters playerName and points into "TXT\HS.txt" and deletes the autosave.
void commitHighScore(GameState& g);
