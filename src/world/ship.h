/*
 * Turns mouse input into ship movement and shots; drawing only reads state.
 */
#pragma once
struct GameState;
void movePlayer(GameState& g);
void drawPlayer(const GameState& g);
