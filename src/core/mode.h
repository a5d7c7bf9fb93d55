// What the frame runs, and the only ways from one mode to the next.
#pragma once

struct GameState;

// The menu over the attract mode, a game in play, the name entry after a
// game, and the single frame that commits its result. A finished game is
// still a game through name entry and commit: its script runs on and its
// ship is still drawn.
enum class Mode { Menu, Playing, NameEntry, Commit };

// Each transition leaves one mode; called in any other it changes nothing,
// so a second hit on a ship already shot down cannot end the game twice.
//
// "NEUES SPIEL" or "WEITERSPIELEN" in the menu: Menu to Playing.
void startPlaying(GameState& g);
// The last armour is gone or the end card has run out: Playing to NameEntry.
void endGame(GameState& g);
// Enter in name entry: NameEntry to Commit, for the rest of this frame.
void commitResult(GameState& g);
// Esc, the reset after the commit, start-up: from anywhere to the menu.
void returnToMenu(GameState& g);
