#pragma once
#include "core/level_layout.h"
struct GameState;
// The kilometre count moves only while the journey runs (a game in play).
void advanceKm(GameState& g, bool journeyRuns);
// `scripted`: a game is on (also one that has ended, until its commit), so
// the level script decides what comes; otherwise the menu's background.
void spawnStep(GameState& g, bool scripted);  // the lane pass or the menu's spawns
void rampSpeed(GameState& g, bool scripted);  // warp flight only where the script says
void startAtLevel(GameState& g, int level);
void checkLevelSkipKeys(GameState& g);
