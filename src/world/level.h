#pragma once
#include "core/level_layout.h"
struct GameState;
void advanceKm(GameState& g);
void spawnStep(GameState& g);  // lane pass in a game, menu background otherwise
void rampSpeed(GameState& g);
void startAtLevel(GameState& g, int level);
void checkLevelSkipKeys(GameState& g);
