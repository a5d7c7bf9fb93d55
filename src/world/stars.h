/*
 * Adds, moves and draws the stars kept in the GameState's starList.
 */
#pragma once
struct GameState;
void spawnStars(GameState& g);
void updateStars(GameState& g);
void drawStars(const GameState& g);
