#pragma once
struct GameState;
// What "NEUES SPIEL" does: a fresh journey from the start of `level` (the
// first one for a level the start table lacks) in an empty world. The menu,
// the tests and the journey tools all start their games through here.
void startNewGame(GameState& g, int level);
// Empties the four lists a game is played in; popups and the key table stay.
void clearWorld(GameState& g);
