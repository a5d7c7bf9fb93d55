/*
 * Moves, fires and removes world objects; drawing only reads their state.
 */
#pragma once
struct GameState;
void updateObjects(GameState& g);
void drawObjects(const GameState& g);
