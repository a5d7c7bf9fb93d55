/*
 * Declares the steps that work on one shared GameState, which drawing takes as const.
 */
#pragma once
struct GameState;
void updateShots(GameState& g);
void drawShots(const GameState& g);
void checkShipContacts(GameState& g);
