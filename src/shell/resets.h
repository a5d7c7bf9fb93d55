// The returns to the menu. Start-up, leaving a game with Esc and the end of a
// finished game set the same journey values; they differ only in what the
// ship keeps. The file steps that go with them (the autosave, the high-score
// commit) only write; the reset that follows is the shell's.
#pragma once

struct GameState;

// Menu page 1, no game, kilometre 20 at cruising speed, score 0, two shots at
// rate 2. Touches nothing else: title card, name, pointer and lists stay.
void resetJourney(GameState& g);
// resetJourney, and the ship starts over: no shield, no ring bomb, the
// weapon of the start level.
void resetToMenu(GameState& g);

// Esc in a game: the autosave, then the menu.
void saveGame(GameState& g);
// The frame after Enter in name entry: the high-score commit, then the menu.
void finishGame(GameState& g);
