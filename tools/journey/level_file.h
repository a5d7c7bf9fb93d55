// The level script as the tools see it: the 22 lanes read the way the game
// reads them, and the check that finds the mistakes a hand edit or a
// generator slip makes before a flight runs into them.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/level_layout.h"

namespace journey {

// Lanes 1..22; [0] unused, like GameState::levelLanes.
using Lanes = std::array<std::string, lane::kCount + 1>;

// The columns a card stays up for at the shipped 100 frames a kilometre.
inline constexpr int kCardColumns = card::kFrames / 100;
inline constexpr int kMinCardGap = 6;
inline constexpr int kMaxKmWithoutBonus = 15;
// Nothing that fires may come this close before the end card: the slowest
// gunner (velocity 10, at the cruising speed 0.9 after a warp) needs about
// 15 km to cross the screen and leave, and a few more cover its wobble.
inline constexpr int kCalmKms = 18;

// Splits file bytes into lanes with the game's line rule.
Lanes lanesFromBytes(const std::string& bytes);
// False when the file cannot be read.
bool readLanesFile(const std::string& path, Lanes& lanes);

// The character at a 1-based column, blank past the end of the lane.
char laneChar(const Lanes& lanes, int lane, int column);

// A card code as the interpreter sees it at a column: the two characters
// there, or 0 when they are no code in the cards' range.
int cardCodeAt(const Lanes& lanes, int column);

struct Card {
  int column;
  int code;
};
// Every code in the card lane (first column of each pair).
std::vector<Card> cards(const Lanes& lanes);
// The column of the end card, or 0.
int endCardColumn(const Lanes& lanes);

// One line per problem; empty when the script is sound.
std::vector<std::string> checkLevel(const Lanes& lanes);

}  // namespace journey
