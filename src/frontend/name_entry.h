#pragma once
#include <span>
#include <string>
struct GameState;
// The ranks the table shows under the name being typed.
inline constexpr int kShownRanks = 10;
void handleNameKeys(GameState& g);
// The name line, and the table's lines (one per shown rank) under their ranks.
void drawNameEntry(const GameState& g, std::span<const std::string> table);
