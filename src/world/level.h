#pragma once
#include <array>
struct GameState;
inline constexpr std::array<int, 5> levelStartKm{20, 119, 194, 314, 413};
void advanceKm(GameState& g);
void spawnStep(GameState& g);  // lane pass in a game, menu background otherwise
void rampSpeed(GameState& g);
void startAtLevel(GameState& g, int level);
void checkLevelSkipKeys(GameState& g);
