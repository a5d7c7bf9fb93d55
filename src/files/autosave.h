#pragma once
struct GameState;
void saveGame(GameState& g);  // writes "autosave.txt", then resets to the menu
void loadGame(GameState& g);  // appends the saved records; no file: nothing
