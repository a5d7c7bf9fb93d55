// What the frame runs, and the only ways from one mode to the next.
#pragma once

struct GameState;

// The menu over the attract mode, a game in play, the name entry after a
// game, and the single frame that commits its result. A finished game is
// still a game through name entry and commit: its script runs on and its
// ship is still drawn.
enum class Mode { Menu, Playing, NameEntry, Commit };

// A game in play may stand still. Resuming takes a P or a whole click, the
// button pressed and let go during the pause: a button still held from
// firing when the game stopped must first be let go.
enum class Pause { Off, ButtonHeld, Waiting, Clicking };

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
// The menu is never paused.
void returnToMenu(GameState& g);

// P, the pad's Back or the player's return: a game in play stands still.
// `buttonHeld`: a mouse button is down as it stops.
void pausePlay(GameState& g, bool buttonHeld);
// P again, or Esc on its way to the save: the game goes on.
void resumePlay(GameState& g);
// Each paused frame, whether a mouse button is down; the end of a click
// resumes the game.
void followPauseClick(GameState& g, bool buttonDown);
bool paused(const GameState& g);
