#pragma once
struct GameState;
// The warp notice and the typed title card of a running game.
void drawTitleCards(const GameState& g);
// Hands a game over to name entry once the end card has run its course.
void endJourneyAfterLastCard(GameState& g);
