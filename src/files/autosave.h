#pragma once
struct GameState;
void writeAutosave(const GameState& g);  // the running game into "autosave.txt"
void loadGame(GameState& g);             // appends the saved records; no file: nothing
