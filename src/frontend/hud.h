/*
 * Draws the current shot's frames and the game's figures from read-only state.
 */
#pragma once
struct GameState;
void drawHud(const GameState& g);
